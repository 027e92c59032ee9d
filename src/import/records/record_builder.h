// The second pass: builds the PAF database from the GEDCOM records as they come, with
// the survey of the first pass (survey.h) to resolve every pointer at once. An
// individual's fields (RINs in file order) are read when his record ends: names, sex,
// birth, death; his links and notes are kept compactly. Families become marriages at
// the end, chained for husband and wife in the order of each one's FAMS; each
// child's parents' marriage is his birth family among the families that name him
// (see parent_links.h); notes are laid out last, in RIN order. References that name
// no record are skipped and counted (GEDCOM 7's @VOID@ names none on purpose and is
// not counted). An individual whose record withholds his details (RESN, see
// restrictions.h) keeps only his surname, sex and links, a family only its links;
// both are counted. Only the lines a record's conversion reads are kept while it
// is read (record_tree.h); notes that no database could hold are not kept at all.
//   ImportCounts counts; Refusal refusal = buildDatabase(source, survey, decoder, ...);
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "import/charsets/text_decoders.h"
#include "import/fields/event_fields.h"
#include "import/input/byte_source.h"
#include "import/survey/survey.h"
#include "paf/paf_writer.h"

namespace gedimport {

struct ImportCounts {
  uint32_t individuals = 0;
  uint32_t families = 0;
  uint32_t noteRecords = 0;
  uint32_t peopleWithNotes = 0;
  uint32_t pieces = 0;
  uint64_t malformedLines = 0;
  uint32_t unreadableDates = 0;  // not read
  uint32_t unheldDates = 0;      // beyond PAF's years, or not convertible to Gregorian
  uint32_t daysLeftOut = 0;      // not in their month: month and year kept
  uint32_t deceasedDeaths = 0;   // deaths without date or place, stored as "Deceased"
  uint64_t danglingReferences = 0;
  uint32_t cutPieces = 0;               // distinct texts cut to 17 bytes
  uint64_t replacedCharacters = 0;      // characters written as "?": what code page 437
                                        // lacks, or (UTF-8) what could not be decoded
  FirstReplacements replacements;       // the first of them, with their lines
  uint32_t withheldIndividuals = 0;     // stored as "Private" (RESN confidential or privacy)
  uint32_t withheldFamilies = 0;        // stored without marriage date and place
  uint64_t withheldNotes = 0;           // references to note records that withhold their text
  std::vector<DateReport> dateReports;  // every date counted above, in reading order
  paf::TextForm textForm = paf::TextForm::kCp437;  // of the texts above (the database's)
};

// Why a file is refused (empty when it is not), and whether it is for what a PAF
// database has no numbers for: more individuals, families, note records or name
// pieces than it holds, which a site made from the file itself can still show.
struct Refusal {
  std::string reason;
  bool beyondDatabase = false;
};

// The refusal of a file whose survey shows that it cannot be converted (no
// individual, or more than 65,535 individuals or families); empty when it can be.
Refusal surveyRefusal(const Survey& survey);

// Reads the source from its start and fills the writer, in the writer's text form.
// The result is empty, or the
// reason the file is refused (more than 65,534 pieces or 65,535 note records, or
// records other than the survey's: the file changed between the passes); then
// the writer holds an unfinished database that must not be written. A failure to
// read the source is left in its failure().
Refusal buildDatabase(ByteSource& source, const Survey& survey, const TextDecoder& decoder,
                      paf::PafWriter& writer, ImportCounts& counts);

}  // namespace gedimport
