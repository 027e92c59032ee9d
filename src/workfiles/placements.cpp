// The chart cross-reference file (see placements.h). Messages go to standard output.
// The file is held open from its creation to its removal, made with its zero slots,
// and its slots are then read and written in memory; a file that can be written but
// not read is made as before and opened around every access.
#include "workfiles/placements.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/files/files.h"
#include "platform/files/positioned_file.h"
#include "workfiles/record_io.h"

namespace workfiles {
namespace {

constexpr size_t kSlotLength = 4;
constexpr size_t kWideSlotLength = 6;
constexpr const char* kCannotCreate = "Unable to add to tmp file %s\n";
constexpr const char* kCannotOpen = "Unable to open tmp file %s\n";

}  // namespace

void PlacementFile::forgetHeldSlots() {
  heldSlots_.clear();
  heldSlotCount_ = 0;
  heldSlotsWritten_ = false;
}

int64_t PlacementFile::slotOffset(uint32_t rin) const {
  return int64_t{rin} * static_cast<int64_t>(slotLength_);
}

void PlacementFile::encodeSlot(const RinPlacement& placement, unsigned char* slot) const {
  size_t flags = slotLength_ - 2;
  if (chartNumberWidth_ == ChartNumberWidth::k32) {
    putInt32(slot, placement.chartNumber);
  } else {
    putInt16(slot, static_cast<int16_t>(placement.chartNumber));
  }
  slot[flags] = placement.positionIndex;
  slot[flags + 1] = placement.placed;
}

void PlacementFile::decodeSlot(const unsigned char* slot, RinPlacement& placement) const {
  size_t flags = slotLength_ - 2;
  placement.chartNumber =
      chartNumberWidth_ == ChartNumberWidth::k32 ? getInt32(slot) : getInt16(slot);
  placement.positionIndex = slot[flags];
  placement.placed = slot[flags + 1];
}

// The zero slots straight to the held file, in one write for up to 65,536 slots. The
// zeros are never written to, so their pages take no memory.
void PlacementFile::writeZeroSlots(uint32_t slots) {
  constexpr uint32_t kSlotsPerWrite = 65536;
  static char zeros[kWideSlotLength * kSlotsPerWrite];
  for (uint32_t first = 0; first < slots; first += kSlotsPerWrite) {
    uint32_t count = std::min(kSlotsPerWrite, slots - first);
    if (!placementFile_.writeAt(zeros, count * slotLength_, int64_t{first} * slotLength_)) {
      heldWriteFailed(placementFile_);
    }
  }
}

void PlacementFile::create(uint32_t highestRin, ChartNumberWidth width) {
  placementFile_.close();
  forgetHeldSlots();
  chartNumberWidth_ = width;
  slotLength_ = width == ChartNumberWidth::k32 ? kWideSlotLength : kSlotLength;
  uint32_t slots = highestRin + 1;
  if (placementFile_.open(kPlacementFile, platform::Access::kCreate)) {
    writeZeroSlots(slots);
    heldSlots_.assign(size_t{slots} * slotLength_, 0);
    heldSlotCount_ = slots;
    return;
  }
  platform::OutFile file;
  openWorkFile(file, kPlacementFile, "wb", kCannotCreate);
  const unsigned char zeroSlot[kWideSlotLength] = {};
  for (uint32_t rin = 0; rin < slots; ++rin) {
    file.write(reinterpret_cast<const char*>(zeroSlot), slotLength_);
  }
  file.closeChecked();
}

int16_t PlacementFile::read(RinPlacement& placement, uint32_t rin) const {
  unsigned char slot[kWideSlotLength];
  if (placementFile_.isOpen()) {
    // A slot beyond the end of the file leaves the placement as it was.
    if (rin < heldSlotCount_) decodeSlot(&heldSlots_[size_t{rin} * slotLength_], placement);
    return 1;
  }
  encodeSlot(placement, slot);
  if (!readRecordAt(kPlacementFile, kCannotOpen, slotOffset(rin), slot, slotLength_)) {
    std::printf("Seek error on %s, rin # %u\n", kPlacementFile, static_cast<unsigned>(rin));
    return 0;
  }
  decodeSlot(slot, placement);
  return 1;
}

int16_t PlacementFile::write(const RinPlacement& placement, uint32_t rin) {
  if (placementFile_.isOpen()) {
    if (rin >= heldSlotCount_) {  // the file grows to hold it
      heldSlotCount_ = rin + 1u;
      heldSlots_.resize(size_t{heldSlotCount_} * slotLength_, 0);
    }
    encodeSlot(placement, &heldSlots_[size_t{rin} * slotLength_]);
    heldSlotsWritten_ = true;
    return 1;
  }
  platform::OutFile file;
  openWorkFile(file, kPlacementFile, "rb+", kCannotOpen);
  if (fseeko(file.stream(), static_cast<off_t>(slotOffset(rin)), SEEK_SET) != 0) {
    file.close();
    return 0;
  }
  unsigned char slot[kWideSlotLength];
  encodeSlot(placement, slot);
  file.write(reinterpret_cast<const char*>(slot), slotLength_);
  file.closeChecked();
  return 1;
}

void PlacementFile::remove() {
  placementFile_.close();
  forgetHeldSlots();
  platform::removeFile(kPlacementFile);
}

void PlacementFile::writeOut() {
  if (!placementFile_.isOpen() || !heldSlotsWritten_) return;
  placementFile_.writeAt(heldSlots_.data(), size_t{heldSlotCount_} * slotLength_, 0);
  heldSlotsWritten_ = false;
}

}  // namespace workfiles
