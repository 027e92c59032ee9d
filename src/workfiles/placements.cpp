// The chart cross-reference file (see placements.h). Messages go to standard output.
// The file is held open from its creation to its removal and its slots are moved
// with unbuffered positioned reads and writes; the slots last read are kept until
// written, so a slot read again costs no read. A file that can be written but not read
// is made as before and opened around every access.
#include "workfiles/placements.h"

#include <cstdio>
#include <cstring>

#include "paf/paf_file.h"
#include "platform/files.h"
#include "platform/positioned_file.h"
#include "workfiles/record_io.h"

namespace workfiles {
namespace {

constexpr size_t kSlotLength = 4;
constexpr const char* kCannotCreate = "Unable to add to tmp file %s\n";
constexpr const char* kCannotOpen = "Unable to open tmp file %s\n";

// Held open from its creation to its removal; closed when it could not be opened so.
platform::PositionedFile placementFile;

// The slots last read in full from the held file, slot of RIN r in place
// r % kKeptSlots; writing a slot forgets it, so it is read again from the file.
constexpr uint32_t kKeptSlots = 1024;
struct KeptSlot {
  uint32_t tag = 0;  // RIN + 1, 0 for none
  unsigned char bytes[kSlotLength] = {};
};
KeptSlot keptSlots[kKeptSlots];

void keepSlot(uint16_t rin, const unsigned char* slot) {
  KeptSlot& kept = keptSlots[rin % kKeptSlots];
  kept.tag = rin + 1u;
  std::memcpy(kept.bytes, slot, kSlotLength);
}

void forgetKeptSlot(uint16_t rin) {
  keptSlots[rin % kKeptSlots].tag = 0;
}

const KeptSlot* keptSlotOf(uint16_t rin) {
  const KeptSlot& kept = keptSlots[rin % kKeptSlots];
  return kept.tag == rin + 1u ? &kept : nullptr;
}

void forgetKeptSlots() {
  for (KeptSlot& kept : keptSlots) kept.tag = 0;
}

int32_t slotOffset(uint16_t rin) {
  return static_cast<int32_t>(rin) * int32_t{kSlotLength};
}

void encodeSlot(const RinPlacement& placement, unsigned char* slot) {
  putInt16(slot, placement.chartNumber);
  slot[2] = placement.positionIndex;
  slot[3] = placement.placed;
}

void decodeSlot(const unsigned char* slot, RinPlacement& placement) {
  placement.chartNumber = getInt16(slot);
  placement.positionIndex = slot[2];
  placement.placed = slot[3];
}

// rin_max + 1 zero slots in one write straight to the held file. The zeros are never
// written to, so their pages take no memory.
void writeZeroSlots(uint32_t slots) {
  static char zeros[kSlotLength * 65536];
  if (!placementFile.writeAt(zeros, slots * kSlotLength, 0)) heldWriteFailed(placementFile);
}

}  // namespace

void createPlacementFile() {
  placementFile.close();
  forgetKeptSlots();
  uint32_t slots = uint32_t{paf::rin_max} + 1;
  if (placementFile.open(kPlacementFile, platform::Access::kCreate)) {
    writeZeroSlots(slots);
    return;
  }
  platform::OutFile file;
  openWorkFile(file, kPlacementFile, "wb", kCannotCreate);
  const unsigned char zeroSlot[kSlotLength] = {};
  for (uint32_t rin = 0; rin < slots; ++rin) {
    file.write(reinterpret_cast<const char*>(zeroSlot), kSlotLength);
  }
  file.closeChecked();
}

int16_t readPlacement(RinPlacement& placement, uint16_t rin) {
  unsigned char slot[kSlotLength];
  if (placementFile.isOpen()) {
    if (const KeptSlot* kept = keptSlotOf(rin)) {
      decodeSlot(kept->bytes, placement);
      return 1;
    }
    encodeSlot(placement, slot);  // what a short read does not reach stays as it was
    if (placementFile.readAt(slot, kSlotLength, slotOffset(rin)) == kSlotLength) {
      keepSlot(rin, slot);
    }
    decodeSlot(slot, placement);
    return 1;
  }
  encodeSlot(placement, slot);
  if (!readRecordAt(kPlacementFile, kCannotOpen, slotOffset(rin), slot, kSlotLength)) {
    std::printf("Seek error on %s, rin # %d\n", kPlacementFile, static_cast<int>(rin));
    return 0;
  }
  decodeSlot(slot, placement);
  return 1;
}

int16_t writePlacement(const RinPlacement& placement, uint16_t rin) {
  if (placementFile.isOpen()) {
    unsigned char slot[kSlotLength];
    encodeSlot(placement, slot);
    if (!placementFile.writeAt(slot, kSlotLength, slotOffset(rin))) heldWriteFailed(placementFile);
    forgetKeptSlot(rin);
    return 1;
  }
  platform::OutFile file;
  openWorkFile(file, kPlacementFile, "rb+", kCannotOpen);
  if (std::fseek(file.stream(), slotOffset(rin), SEEK_SET) != 0) {
    file.close();
    return 0;
  }
  unsigned char slot[kSlotLength];
  encodeSlot(placement, slot);
  file.write(reinterpret_cast<const char*>(slot), kSlotLength);
  file.closeChecked();
  return 1;
}

void removePlacementFile() {
  placementFile.close();
  forgetKeptSlots();
  platform::removeFile(kPlacementFile);
}

}  // namespace workfiles
