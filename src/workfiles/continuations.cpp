// The continuation queue (see continuations.h). Messages go to standard output.
// The file is held open; the entries appended are kept in memory and go into the file
// a batch at a time when the batch is full, or when a fatal error leaves the file
// behind. A file that can be written but not read is made as before and opened around
// every access.
#include "workfiles/continuations.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/files/files.h"
#include "platform/files/positioned_file.h"
#include "workfiles/record_io.h"

namespace workfiles {
namespace {

constexpr size_t kEntryLength = 12;
constexpr size_t kWideEntryLength = 16;

constexpr size_t kHeldEntries = 4096;

}  // namespace

void ContinuationQueue::forgetHeldEntries() {
  heldEntries_.clear();
  bytesInFile_ = 0;
}

// The held entries appended to the file; false when they could not all be written.
bool ContinuationQueue::writeHeldEntries() {
  if (heldEntries_.empty()) return true;
  if (!queueFile_.append(heldEntries_.data(), heldEntries_.size())) return false;
  bytesInFile_ += static_cast<int64_t>(heldEntries_.size());
  heldEntries_.clear();
  return true;
}

// Up to length bytes of the queue from offset on, from the file or from memory; what
// is not there leaves image as it was.
void ContinuationQueue::readHeldEntries(int64_t offset, unsigned char* image, size_t length) {
  if (offset < bytesInFile_) {
    queueFile_.readAt(image, length, offset);
    return;
  }
  auto start = static_cast<size_t>(offset - bytesInFile_);
  if (start >= heldEntries_.size()) return;
  std::memcpy(image, heldEntries_.data() + start, std::min(length, heldEntries_.size() - start));
}

// A chart number in the width of the queue; the next field's offset.
size_t ContinuationQueue::putChartNumber(unsigned char* at, int32_t number) const {
  if (chartNumberWidth_ == ChartNumberWidth::k32) {
    putInt32(at, number);
    return 4;
  }
  putInt16(at, static_cast<int16_t>(number));
  return 2;
}

size_t ContinuationQueue::getChartNumber(const unsigned char* at, int32_t& number) const {
  bool wide = chartNumberWidth_ == ChartNumberWidth::k32;
  number = wide ? getInt32(at) : getInt16(at);
  return wide ? 4 : 2;
}

void ContinuationQueue::encodeEntry(const ContinuationEntry& entry, unsigned char* bytes) const {
  putInt16(bytes, entry.subjectRin);
  putInt16(bytes + 2, entry.spouseRin);
  size_t at = 4 + putChartNumber(bytes + 4, entry.chartNumber);
  putInt16(bytes + at, entry.parentPosition);
  at += 2 + putChartNumber(bytes + at + 2, entry.parentChart);
  putInt16(bytes + at, entry.generation);
}

void ContinuationQueue::decodeEntry(const unsigned char* bytes, ContinuationEntry& entry) const {
  entry.subjectRin = getInt16(bytes);
  entry.spouseRin = getInt16(bytes + 2);
  size_t at = 4 + getChartNumber(bytes + 4, entry.chartNumber);
  entry.parentPosition = getInt16(bytes + at);
  at += 2 + getChartNumber(bytes + at + 2, entry.parentChart);
  entry.generation = getInt16(bytes + at);
}

void ContinuationQueue::create(ChartNumberWidth width) {
  entryCount_ = 0;
  queueFile_.close();
  forgetHeldEntries();
  chartNumberWidth_ = width;
  entryLength_ = width == ChartNumberWidth::k32 ? kWideEntryLength : kEntryLength;
  if (queueFile_.open(kContinuationFile, platform::Access::kAppend)) return;
  platform::OutFile file;
  openWorkFile(file, kContinuationFile, "wb", "Unable to open tmp file %s\n");
  file.closeChecked();
}

void ContinuationQueue::append(const ContinuationEntry& entry) {
  entryCount_ = keptInWidth(chartNumberWidth_, int64_t{entryCount_} + 1);
  unsigned char bytes[kWideEntryLength];
  encodeEntry(entry, bytes);
  if (queueFile_.isOpen()) {
    heldEntries_.insert(heldEntries_.end(), bytes, bytes + entryLength_);
    if (heldEntries_.size() >= kHeldEntries * entryLength_ && !writeHeldEntries()) {
      heldWriteFailed(queueFile_);
    }
    return;
  }
  platform::OutFile file;
  openWorkFile(file, kContinuationFile, "ab", "Unable to add to tmp file %s\n");
  file.write(reinterpret_cast<const char*>(bytes), entryLength_);
  file.closeChecked();
}

int16_t ContinuationQueue::read(ContinuationEntry& entry, int32_t index) {
  // The last index is computed in the width of the count (16 bits in a plain run).
  if (index > keptInWidth(chartNumberWidth_, int64_t{entryCount_} - 1)) return 0;
  unsigned char bytes[kWideEntryLength];
  encodeEntry(entry, bytes);  // what a short read does not reach stays as it was
  int32_t offset = index * static_cast<int32_t>(entryLength_);
  if (queueFile_.isOpen()) {
    if (offset < 0) return 0;
    readHeldEntries(offset, bytes, entryLength_);
  } else if (!readRecordAt(kContinuationFile, "Unable read chart continuation file %s\n", offset,
                           bytes, entryLength_)) {
    return 0;
  }
  decodeEntry(bytes, entry);
  return 1;
}

void ContinuationQueue::remove() {
  queueFile_.close();
  forgetHeldEntries();
  platform::removeFile(kContinuationFile);
}

void ContinuationQueue::writeOut() {
  if (queueFile_.isOpen()) writeHeldEntries();
}

}  // namespace workfiles
