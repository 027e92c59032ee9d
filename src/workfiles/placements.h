// The chart cross-reference file "rin_file.$$$": for every RIN the chart and position
// where that individual was last placed in this run. A flat table of 4-byte slots,
// the slot of RIN r at byte 4 * r. The file is made with its zero slots and held open
// from its creation to its removal; the slots themselves are kept in memory (4 bytes
// per RIN) and go into the file only when a fatal error leaves it behind. A
// whole-family run makes it with 6-byte slots (a 32-bit chart number), the slot of
// RIN r at byte 6 * r. RINs of 32 bits only index it: the slots are the same.
// Each run holds its own file (in its run context).
//   create (a zero slot for every RIN up to the highest) -> read / write -> remove;
//   writeOut on the fatal path
#pragma once

#include <cstdint>
#include <vector>

#include "platform/files/positioned_file.h"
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

class PlacementFile {
 public:
  PlacementFile() = default;
  PlacementFile(const PlacementFile&) = delete;
  PlacementFile& operator=(const PlacementFile&) = delete;

  // The file with highestRin + 1 zero slots.
  void create(uint32_t highestRin, ChartNumberWidth width = ChartNumberWidth::k16);
  // Fills placement from the slot; the caller clears it first, so that a slot beyond
  // the end of the file (or a short one) counts as not placed. 0 when positioning
  // failed.
  int16_t read(RinPlacement& placement, uint32_t rin) const;
  // Stores the slot; a RIN beyond the end of the file extends it. 0 when positioning
  // failed.
  int16_t write(const RinPlacement& placement, uint32_t rin);
  // True when the slots are read from memory (the file is held): a read then shows
  // nothing and gives what the last write put there.
  bool isHeld() const { return placementFile_.isOpen(); }
  void remove();
  // Writes the slots held in memory into the held file, so that it holds what every
  // write would have put there; the fatal path calls it. Nothing when the file is not
  // held (removed, or opened around every access).
  void writeOut();

 private:
  int64_t slotOffset(uint32_t rin) const;
  void encodeSlot(const RinPlacement& placement, unsigned char* slot) const;
  void decodeSlot(const unsigned char* slot, RinPlacement& placement) const;
  void writeZeroSlots(uint32_t slots);
  void forgetHeldSlots();

  // Held open from its creation to its removal; closed when it could not be opened so.
  platform::PositionedFile placementFile_;
  // The slots of the held file live here: the file gets its zero slots when it is
  // made, and the slots written since only when a fatal error leaves it behind.
  std::vector<unsigned char> heldSlots_;
  uint32_t heldSlotCount_ = 0;  // the slots the file would hold now
  bool heldSlotsWritten_ = false;
  ChartNumberWidth chartNumberWidth_ = ChartNumberWidth::k16;
  size_t slotLength_ = 4;  // of the file being made or held
};

}  // namespace workfiles
