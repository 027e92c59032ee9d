// The chart cross-reference file "rin_file.$$$": for every RIN the chart and position
// where that individual was last placed in this run. A flat table of 4-byte slots,
// the slot of RIN r at byte 4 * r. The file is made with its zero slots and held open
// from its creation to its removal; the slots themselves are kept in memory (4 bytes
// per RIN) and go into the file only when a fatal error leaves it behind. A
// whole-family run makes it with 6-byte slots (a 32-bit chart number), the slot of
// RIN r at byte 6 * r.
//   createPlacementFile (rin_max + 1 zero slots) -> readPlacement / writePlacement
//   -> removePlacementFile; writeOutPlacementFile on the fatal path
#pragma once

#include <cstdint>

#include "workfiles/record_io.h"

namespace workfiles {

constexpr const char* kPlacementFile = "rin_file.$$$";

// One slot on disk: int16 chartNumber (int32 in 6-byte slots), uint8 positionIndex,
// uint8 placed (little-endian).
struct RinPlacement {
  int32_t chartNumber = 0;
  uint8_t positionIndex = 0;  // chart position - 1
  uint8_t placed = 0;         // 1 once placed in this run
};

void createPlacementFile(ChartNumberWidth width = ChartNumberWidth::k16);
// Fills placement from the slot; the caller clears it first, so that a slot beyond
// the end of the file (or a short one) counts as not placed. 0 when positioning failed.
int16_t readPlacement(RinPlacement& placement, uint16_t rin);
// Stores the slot; a RIN beyond the end of the file extends it. 0 when positioning failed.
int16_t writePlacement(const RinPlacement& placement, uint16_t rin);
void removePlacementFile();
// Writes the slots held in memory into the held file, so that it holds what every
// write would have put there; the fatal path calls it. Nothing when the file is not
// held (removed, or opened around every access).
void writeOutPlacementFile();

}  // namespace workfiles
