// Builds the PAF database from the GEDCOM records: individuals (RINs in file order)
// with names, sex, birth, death and notes; families as marriages, chained for
// husband and wife in the order of each one's FAMS; each child's parents' marriage
// is his birth family among the families that name him (see parent_links.h).
// References that name no record are skipped and counted.
//   ImportCounts counts; std::string refusal = buildDatabase(file, writer, counts);
#pragma once

#include <cstdint>
#include <string>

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
  uint32_t unreadableDates = 0;
  uint32_t danglingReferences = 0;
  uint32_t cutPieces = 0;           // distinct texts cut to 17 bytes
  uint32_t replacedCharacters = 0;  // characters code page 437 lacks, written as "?"
};

// Most records of one kind a PAF database holds.
constexpr uint32_t kMaxPafRecords = 65535;

// Fills the writer. The result is empty, or the reason the file is refused (no
// record at all, or more than 65,535 individuals, families, pieces or note
// records); then the writer holds an unfinished database that must not be written.
std::string buildDatabase(const GedcomFile& file, paf::PafWriter& writer, ImportCounts& counts);

}  // namespace gedimport
