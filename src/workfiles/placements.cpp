// The chart cross-reference file (see placements.h). Messages go to standard output.
// The file is held open from its creation to its removal, made with its zero slots,
// and its slots are then read and written in memory; a file that can be written but
// not read is made as before and opened around every access.
#include "workfiles/placements.h"

#include <cstdio>
#include <cstring>

#include "paf/paf_file.h"
#include "platform/files/files.h"
#include "platform/files/positioned_file.h"
#include "workfiles/record_io.h"

namespace workfiles {
namespace {

constexpr size_t kSlotLength = 4;
constexpr size_t kWideSlotLength = 6;
constexpr const char* kCannotCreate = "Unable to add to tmp file %s\n";
constexpr const char* kCannotOpen = "Unable to open tmp file %s\n";

// Held open from its creation to its removal; closed when it could not be opened so.
platform::PositionedFile placementFile;

// The slots of the held file live here: the file gets its zero slots when it is made,
// and the slots written since only when a fatal error leaves it behind
// (writeOutPlacementFile). Pages of the table that no slot reaches are never touched.
unsigned char heldSlots[kWideSlotLength * 65536];
uint32_t heldSlotCount = 0;  // the slots the file would hold now
bool heldSlotsWritten = false;
ChartNumberWidth chartNumberWidth = ChartNumberWidth::k16;
size_t slotLength = kSlotLength;  // of the file being made or held

void forgetHeldSlots() {
  std::memset(heldSlots, 0, heldSlotCount * slotLength);
  heldSlotCount = 0;
  heldSlotsWritten = false;
}

int32_t slotOffset(uint16_t rin) {
  return static_cast<int32_t>(rin) * static_cast<int32_t>(slotLength);
}

void encodeSlot(const RinPlacement& placement, unsigned char* slot) {
  size_t flags = slotLength - 2;
  if (chartNumberWidth == ChartNumberWidth::k32) {
    putInt32(slot, placement.chartNumber);
  } else {
    putInt16(slot, static_cast<int16_t>(placement.chartNumber));
  }
  slot[flags] = placement.positionIndex;
  slot[flags + 1] = placement.placed;
}

void decodeSlot(const unsigned char* slot, RinPlacement& placement) {
  size_t flags = slotLength - 2;
  placement.chartNumber =
      chartNumberWidth == ChartNumberWidth::k32 ? getInt32(slot) : getInt16(slot);
  placement.positionIndex = slot[flags];
  placement.placed = slot[flags + 1];
}

// rin_max + 1 zero slots in one write straight to the held file. The zeros are never
// written to, so their pages take no memory.
void writeZeroSlots(uint32_t slots) {
  static char zeros[kWideSlotLength * 65536];
  if (!placementFile.writeAt(zeros, slots * slotLength, 0)) heldWriteFailed(placementFile);
}

}  // namespace

void createPlacementFile(ChartNumberWidth width) {
  placementFile.close();
  forgetHeldSlots();
  chartNumberWidth = width;
  slotLength = width == ChartNumberWidth::k32 ? kWideSlotLength : kSlotLength;
  uint32_t slots = uint32_t{paf::rin_max} + 1;
  if (placementFile.open(kPlacementFile, platform::Access::kCreate)) {
    writeZeroSlots(slots);
    heldSlotCount = slots;
    return;
  }
  platform::OutFile file;
  openWorkFile(file, kPlacementFile, "wb", kCannotCreate);
  const unsigned char zeroSlot[kWideSlotLength] = {};
  for (uint32_t rin = 0; rin < slots; ++rin) {
    file.write(reinterpret_cast<const char*>(zeroSlot), slotLength);
  }
  file.closeChecked();
}

int16_t readPlacement(RinPlacement& placement, uint16_t rin) {
  unsigned char slot[kWideSlotLength];
  if (placementFile.isOpen()) {
    // A slot beyond the end of the file leaves the placement as it was.
    if (rin < heldSlotCount) decodeSlot(&heldSlots[rin * slotLength], placement);
    return 1;
  }
  encodeSlot(placement, slot);
  if (!readRecordAt(kPlacementFile, kCannotOpen, slotOffset(rin), slot, slotLength)) {
    std::printf("Seek error on %s, rin # %d\n", kPlacementFile, static_cast<int>(rin));
    return 0;
  }
  decodeSlot(slot, placement);
  return 1;
}

int16_t writePlacement(const RinPlacement& placement, uint16_t rin) {
  if (placementFile.isOpen()) {
    encodeSlot(placement, &heldSlots[rin * slotLength]);
    if (rin >= heldSlotCount) heldSlotCount = rin + 1u;  // the file grows to hold it
    heldSlotsWritten = true;
    return 1;
  }
  platform::OutFile file;
  openWorkFile(file, kPlacementFile, "rb+", kCannotOpen);
  if (std::fseek(file.stream(), slotOffset(rin), SEEK_SET) != 0) {
    file.close();
    return 0;
  }
  unsigned char slot[kWideSlotLength];
  encodeSlot(placement, slot);
  file.write(reinterpret_cast<const char*>(slot), slotLength);
  file.closeChecked();
  return 1;
}

void removePlacementFile() {
  placementFile.close();
  forgetHeldSlots();
  platform::removeFile(kPlacementFile);
}

void writeOutPlacementFile() {
  if (!placementFile.isOpen() || !heldSlotsWritten) return;
  placementFile.writeAt(heldSlots, heldSlotCount * slotLength, 0);
  heldSlotsWritten = false;
}

}  // namespace workfiles
