// Builds the PAF database from the GEDCOM records: individuals (RINs in file order)
// with names, sex, birth, death and notes; families as marriages, chained for
// husband and wife in the order of each one's FAMS; each child's parents' marriage
// is his birth family among the families that name him (see parent_links.h).
// References that name no record are skipped and counted (GEDCOM 7's @VOID@ names
// none on purpose and is not counted). An individual whose record withholds his
// details (RESN, see restrictions.h) keeps only his surname, sex and links, a
// family only its links; both are counted.
//   ImportCounts counts; std::string refusal = buildDatabase(file, writer, counts);
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "import/event_fields.h"
#include "import/gedcom_lines.h"
#include "paf/paf_writer.h"

namespace gedimport {

struct ImportCounts {
  uint32_t individuals = 0;
  uint32_t families = 0;
  uint32_t noteRecords = 0;
  uint32_t peopleWithNotes = 0;
  uint32_t pieces = 0;
  uint32_t malformedLines = 0;
  uint32_t unreadableDates = 0;  // not read
  uint32_t unheldDates = 0;      // beyond PAF's years, or not convertible to Gregorian
  uint32_t daysLeftOut = 0;      // not in their month: month and year kept
  uint32_t deceasedDeaths = 0;   // deaths without date or place, stored as "Deceased"
  uint32_t danglingReferences = 0;
  uint32_t cutPieces = 0;               // distinct texts cut to 17 bytes
  uint32_t replacedCharacters = 0;      // characters code page 437 lacks, written as "?"
  uint32_t withheldIndividuals = 0;     // stored as "Private" (RESN confidential or privacy)
  uint32_t withheldFamilies = 0;        // stored without marriage date and place
  uint32_t withheldNotes = 0;           // references to note records that withhold their text
  std::vector<DateReport> dateReports;  // every date counted above, in reading order
};

// Most records of one kind a PAF database holds.
constexpr uint32_t kMaxPafRecords = 65535;

// Fills the writer. The result is empty, or the reason the file is refused (no
// individual, or more than 65,535 individuals, families, pieces or note records);
// then the writer holds an unfinished database that must not be written.
std::string buildDatabase(const GedcomFile& file, paf::PafWriter& writer, ImportCounts& counts);

}  // namespace gedimport
