// A seeded maker of realistic family databases for the tests, built on the PAF writer:
// generations of couples from a set of founders down to the youngest, with second
// marriages, unknown fathers or mothers, cousin marriages (so ancestors repeat on a
// chart), records marked "D", notes of every shape the notes pages distinguish, and
// names and places holding & < > and code page bytes above 0x7F.
//   FamilyOptions options; GeneratedFamilies f = generateFamilies(options);
//   f.writer.write(folder); run with "-r" f.youngest
#pragma once

#include <cstdint>
#include <vector>

#include "paf/paf_writer.h"

namespace testsupport {

struct FamilyOptions {
  uint32_t seed = 1;
  int people = 5000;         // at least this many individuals are made
  int founderCouples = 24;   // couples of the oldest generation
  int generationSize = 420;  // each later generation holds about this many
  int cousinMarriagePercent = 12;
  int secondMarriagePercent = 10;
  int unknownParentPercent = 6;  // marriages with only a husband or only a wife
  int notesPercent = 30;
  int deletedPercent = 1;  // extra records marked "D", not linked to anyone
};

struct GeneratedFamilies {
  paf::PafWriter writer;
  // A person of the youngest generation with both parents known, whose ancestry
  // reaches the founders.
  uint16_t youngest = 0;
  std::vector<uint16_t> deleted;  // the RINs of records marked "D"
  int generations = 0;
  int cousinMarriages = 0;
  int withNotes = 0;
};

GeneratedFamilies generateFamilies(const FamilyOptions& options);

}  // namespace testsupport
