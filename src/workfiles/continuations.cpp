// The continuation queue (see continuations.h). Messages go to standard output.
// The file is held open; the entries appended are kept in memory and go into the file
// a batch at a time when the batch is full, or when a fatal error leaves the file
// behind. Entries are read back from the file a block at a time: what is in the file
// never changes, since the queue only grows at its end. A file that can be written but not read is
// made as before and opened around every access.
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
constexpr size_t kWideChartNumbersBytes = 4;  // the two chart numbers, 2 bytes more each
constexpr size_t kWideRinsBytes = 4;          // the two RINs, 2 bytes more each
constexpr size_t kWidestEntryLength = kEntryLength + kWideChartNumbersBytes + kWideRinsBytes;

constexpr size_t kHeldEntries = 4096;
constexpr size_t kReadBlockEntries = 256;

// A field of 16 or 32 bits; the next field's offset.
size_t putField(unsigned char* at, int32_t value, bool wide) {
  if (wide) {
    putInt32(at, value);
    return 4;
  }
  putInt16(at, static_cast<int16_t>(value));
  return 2;
}

size_t getField(const unsigned char* at, int32_t& value, bool wide) {
  value = wide ? getInt32(at) : getInt16(at);
  return wide ? 4 : 2;
}

}  // namespace

void ContinuationQueue::forgetHeldEntries() {
  heldEntries_.clear();
  bytesInFile_ = 0;
  readBlock_.clear();
  readBlockOffset_ = 0;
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
    readFileEntries(offset, image, length);
    return;
  }
  auto start = static_cast<size_t>(offset - bytesInFile_);
  if (start >= heldEntries_.size()) return;
  std::memcpy(image, heldEntries_.data() + start, std::min(length, heldEntries_.size() - start));
}

// Bytes of the file, from the block read last when it holds them whole; otherwise the
// block from offset on is read (a short read is used for this call only, and the
// next call reads again).
void ContinuationQueue::readFileEntries(int64_t offset, unsigned char* image, size_t length) {
  int64_t blockEnd = readBlockOffset_ + static_cast<int64_t>(readBlock_.size());
  if (offset < readBlockOffset_ || offset + static_cast<int64_t>(length) > blockEnd) {
    auto wanted = static_cast<size_t>(
        std::min<int64_t>(int64_t{kReadBlockEntries} * entryLength_, bytesInFile_ - offset));
    wanted = std::max(wanted, length);
    readBlock_.resize(wanted);
    size_t got = queueFile_.readAt(readBlock_.data(), wanted, offset);
    if (got < wanted) {
      std::memcpy(image, readBlock_.data(), std::min(got, length));
      readBlock_.clear();
      return;
    }
    readBlockOffset_ = offset;
  }
  std::memcpy(image, readBlock_.data() + (offset - readBlockOffset_), length);
}

size_t ContinuationQueue::putChartNumber(unsigned char* at, int32_t number) const {
  return putField(at, number, chartNumberWidth_ == ChartNumberWidth::k32);
}

size_t ContinuationQueue::getChartNumber(const unsigned char* at, int32_t& number) const {
  return getField(at, number, chartNumberWidth_ == ChartNumberWidth::k32);
}

size_t ContinuationQueue::putRin(unsigned char* at, int32_t rin) const {
  return putField(at, rin, rinWidth_ == RinWidth::k32);
}

size_t ContinuationQueue::getRin(const unsigned char* at, int32_t& rin) const {
  return getField(at, rin, rinWidth_ == RinWidth::k32);
}

uint32_t ContinuationQueue::rinOf(int32_t field) const {
  if (rinWidth_ == RinWidth::k32) return static_cast<uint32_t>(field);
  return static_cast<uint16_t>(field);
}

void ContinuationQueue::encodeEntry(const ContinuationEntry& entry, unsigned char* bytes) const {
  size_t at = putRin(bytes, entry.subjectRin);
  at += putRin(bytes + at, entry.spouseRin);
  at += putChartNumber(bytes + at, entry.chartNumber);
  putInt16(bytes + at, entry.parentPosition);
  at += 2 + putChartNumber(bytes + at + 2, entry.parentChart);
  putInt16(bytes + at, entry.generation);
}

void ContinuationQueue::decodeEntry(const unsigned char* bytes, ContinuationEntry& entry) const {
  size_t at = getRin(bytes, entry.subjectRin);
  at += getRin(bytes + at, entry.spouseRin);
  at += getChartNumber(bytes + at, entry.chartNumber);
  entry.parentPosition = getInt16(bytes + at);
  at += 2 + getChartNumber(bytes + at + 2, entry.parentChart);
  entry.generation = getInt16(bytes + at);
}

void ContinuationQueue::create(ChartNumberWidth width, RinWidth rinWidth) {
  entryCount_ = 0;
  queueFile_.close();
  forgetHeldEntries();
  chartNumberWidth_ = width;
  rinWidth_ = rinWidth;
  entryLength_ = kEntryLength + (width == ChartNumberWidth::k32 ? kWideChartNumbersBytes : 0) +
                 (rinWidth == RinWidth::k32 ? kWideRinsBytes : 0);
  if (queueFile_.open(kContinuationFile, platform::Access::kAppend)) return;
  platform::OutFile file;
  openWorkFile(file, kContinuationFile, "wb", "Unable to open tmp file %s\n");
  file.closeChecked();
}

void ContinuationQueue::append(const ContinuationEntry& entry) {
  entryCount_ = keptInWidth(chartNumberWidth_, int64_t{entryCount_} + 1);
  unsigned char bytes[kWidestEntryLength];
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
  unsigned char bytes[kWidestEntryLength];
  encodeEntry(entry, bytes);  // what a short read does not reach stays as it was
  int64_t offset = int64_t{index} * static_cast<int64_t>(entryLength_);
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
