// The individuals' notes as the database holds them: for each individual, in RIN
// order, the units he names (record_reading.h) laid out in note records and stored
// as his chain: all are laid out first, then the records are stored in RIN order
// (room made for all of them first), so the numbers are those of one pass. Counts the
// individuals with notes, the characters written as "?" in their notes (with the
// first of them) and the references to note records that withhold their text.
//   std::string refusal = storeNotes(kept, writer, counts);
#pragma once

#include <string>

#include "import/records/record_reading.h"

namespace gedimport {

// Empty, or the refusal when the notes need more note records than a database holds.
// The notes' store is given up once they are laid out.
std::string storeNotes(KeptRecords& kept, paf::PafWriter& writer, ImportCounts& counts);

}  // namespace gedimport
