// Builds the PAF database from the GEDCOM records: individuals (RINs in file order)
// with names, sex, birth, death and notes; families as marriages, chained for
// husband and wife in the order of each one's FAMS; each child's parents' marriage
// from his first FAMC, else from the first family that names him as a child.
// References that name no record are skipped and counted.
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
  uint32_t danglingReferences = 0;
  uint32_t cutPieces = 0;               // distinct texts cut to 17 bytes
  uint32_t replacedCharacters = 0;      // characters code page 437 lacks, written as "?"
  std::vector<DateReport> dateReports;  // every date counted above, in reading order
};

// Most records of one kind a PAF database holds.
constexpr uint32_t kMaxPafRecords = 65535;

// Fills the writer. The result is empty, or the reason the file is refused (no
// record at all, or more than 65,535 individuals, families, pieces or note
// records); then the writer holds an unfinished database that must not be written.
std::string buildDatabase(const GedcomFile& file, paf::PafWriter& writer, ImportCounts& counts);

}  // namespace gedimport
