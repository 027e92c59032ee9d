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

// Counted in the width of the run's chart numbers: in 16 bits it wraps.
int32_t entryCount = 0;
ChartNumberWidth chartNumberWidth = ChartNumberWidth::k16;
size_t entryLength = kEntryLength;  // of the queue being made or held
// Held open from its creation to its removal; closed when it could not be opened so.
platform::PositionedFile queueFile;
// Entries after the ones in the held file, at most kHeldEntries of them.
constexpr size_t kHeldEntries = 4096;
std::vector<unsigned char> heldEntries;
int64_t bytesInFile = 0;

void forgetHeldEntries() {
  heldEntries.clear();
  bytesInFile = 0;
}

// The held entries appended to the file; false when they could not all be written.
bool writeHeldEntries() {
  if (heldEntries.empty()) return true;
  if (!queueFile.append(heldEntries.data(), heldEntries.size())) return false;
  bytesInFile += static_cast<int64_t>(heldEntries.size());
  heldEntries.clear();
  return true;
}

// Up to length bytes of the queue from offset on, from the file or from memory; what
// is not there leaves image as it was.
void readHeldEntries(int64_t offset, unsigned char* image, size_t length) {
  if (offset < bytesInFile) {
    queueFile.readAt(image, length, offset);
    return;
  }
  auto start = static_cast<size_t>(offset - bytesInFile);
  if (start >= heldEntries.size()) return;
  std::memcpy(image, heldEntries.data() + start, std::min(length, heldEntries.size() - start));
}

// A chart number in the width of the queue; the next field's offset.
size_t putChartNumber(unsigned char* at, int32_t number) {
  if (chartNumberWidth == ChartNumberWidth::k32) {
    putInt32(at, number);
    return 4;
  }
  putInt16(at, static_cast<int16_t>(number));
  return 2;
}

size_t getChartNumber(const unsigned char* at, int32_t& number) {
  bool wide = chartNumberWidth == ChartNumberWidth::k32;
  number = wide ? getInt32(at) : getInt16(at);
  return wide ? 4 : 2;
}

void encodeEntry(const ContinuationEntry& entry, unsigned char* bytes) {
  putInt16(bytes, entry.subjectRin);
  putInt16(bytes + 2, entry.spouseRin);
  size_t at = 4 + putChartNumber(bytes + 4, entry.chartNumber);
  putInt16(bytes + at, entry.parentPosition);
  at += 2 + putChartNumber(bytes + at + 2, entry.parentChart);
  putInt16(bytes + at, entry.generation);
}

void decodeEntry(const unsigned char* bytes, ContinuationEntry& entry) {
  entry.subjectRin = getInt16(bytes);
  entry.spouseRin = getInt16(bytes + 2);
  size_t at = 4 + getChartNumber(bytes + 4, entry.chartNumber);
  entry.parentPosition = getInt16(bytes + at);
  at += 2 + getChartNumber(bytes + at + 2, entry.parentChart);
  entry.generation = getInt16(bytes + at);
}

}  // namespace

void resetContinuationQueue() {
  entryCount = 0;
  queueFile.close();
  forgetHeldEntries();
}

void createContinuationQueue(ChartNumberWidth width) {
  entryCount = 0;
  queueFile.close();
  forgetHeldEntries();
  chartNumberWidth = width;
  entryLength = width == ChartNumberWidth::k32 ? kWideEntryLength : kEntryLength;
  if (queueFile.open(kContinuationFile, platform::Access::kAppend)) return;
  platform::OutFile file;
  openWorkFile(file, kContinuationFile, "wb", "Unable to open tmp file %s\n");
  file.closeChecked();
}

void appendContinuation(const ContinuationEntry& entry) {
  entryCount = keptInWidth(chartNumberWidth, int64_t{entryCount} + 1);
  unsigned char bytes[kWideEntryLength];
  encodeEntry(entry, bytes);
  if (queueFile.isOpen()) {
    heldEntries.insert(heldEntries.end(), bytes, bytes + entryLength);
    if (heldEntries.size() >= kHeldEntries * entryLength && !writeHeldEntries()) {
      heldWriteFailed(queueFile);
    }
    return;
  }
  platform::OutFile file;
  openWorkFile(file, kContinuationFile, "ab", "Unable to add to tmp file %s\n");
  file.write(reinterpret_cast<const char*>(bytes), entryLength);
  file.closeChecked();
}

int16_t readContinuation(ContinuationEntry& entry, int32_t index) {
  // The last index is computed in the width of the count (16 bits in a plain run).
  if (index > keptInWidth(chartNumberWidth, int64_t{entryCount} - 1)) return 0;
  unsigned char bytes[kWideEntryLength];
  encodeEntry(entry, bytes);  // what a short read does not reach stays as it was
  int32_t offset = index * static_cast<int32_t>(entryLength);
  if (queueFile.isOpen()) {
    if (offset < 0) return 0;
    readHeldEntries(offset, bytes, entryLength);
  } else if (!readRecordAt(kContinuationFile, "Unable read chart continuation file %s\n", offset,
                           bytes, entryLength)) {
    return 0;
  }
  decodeEntry(bytes, entry);
  return 1;
}

void removeContinuationQueue() {
  queueFile.close();
  forgetHeldEntries();
  platform::removeFile(kContinuationFile);
}

void writeOutContinuationQueue() {
  if (queueFile.isOpen()) writeHeldEntries();
}

}  // namespace workfiles
