// The continuation queue (see continuations.h). Messages go to standard output.
// The file is held open; the entries appended are kept in memory and go into the file
// a batch at a time when the batch is full, or when a fatal error leaves the file
// behind. A file that can be written but not read is made as before and opened around
// every access.
#include "workfiles/continuations.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/files.h"
#include "platform/positioned_file.h"
#include "workfiles/record_io.h"

namespace workfiles {
namespace {

constexpr size_t kEntryLength = 12;
constexpr int kFieldCount = 6;

int16_t entryCount = 0;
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

void encodeEntry(const ContinuationEntry& entry, unsigned char* bytes) {
  const int16_t fields[kFieldCount] = {entry.subjectRin,     entry.spouseRin,   entry.chartNumber,
                                       entry.parentPosition, entry.parentChart, entry.generation};
  for (int i = 0; i < kFieldCount; ++i) putInt16(bytes + 2 * i, fields[i]);
}

void decodeEntry(const unsigned char* bytes, ContinuationEntry& entry) {
  entry.subjectRin = getInt16(bytes);
  entry.spouseRin = getInt16(bytes + 2);
  entry.chartNumber = getInt16(bytes + 4);
  entry.parentPosition = getInt16(bytes + 6);
  entry.parentChart = getInt16(bytes + 8);
  entry.generation = getInt16(bytes + 10);
}

}  // namespace

void resetContinuationQueue() {
  entryCount = 0;
  queueFile.close();
  forgetHeldEntries();
}

void createContinuationQueue() {
  entryCount = 0;
  queueFile.close();
  forgetHeldEntries();
  if (queueFile.open(kContinuationFile, platform::Access::kAppend)) return;
  platform::OutFile file;
  openWorkFile(file, kContinuationFile, "wb", "Unable to open tmp file %s\n");
  file.closeChecked();
}

void appendContinuation(const ContinuationEntry& entry) {
  entryCount = static_cast<int16_t>(entryCount + 1);
  unsigned char bytes[kEntryLength];
  encodeEntry(entry, bytes);
  if (queueFile.isOpen()) {
    heldEntries.insert(heldEntries.end(), bytes, bytes + kEntryLength);
    if (heldEntries.size() >= kHeldEntries * kEntryLength && !writeHeldEntries()) {
      heldWriteFailed(queueFile);
    }
    return;
  }
  platform::OutFile file;
  openWorkFile(file, kContinuationFile, "ab", "Unable to add to tmp file %s\n");
  file.write(reinterpret_cast<const char*>(bytes), kEntryLength);
  file.closeChecked();
}

int16_t readContinuation(ContinuationEntry& entry, int16_t index) {
  // The count and the index are 16-bit: the last index is computed in 16 bits too.
  if (index > static_cast<int16_t>(entryCount - 1)) return 0;
  unsigned char bytes[kEntryLength];
  encodeEntry(entry, bytes);  // what a short read does not reach stays as it was
  int32_t offset = int32_t{index} * int32_t{kEntryLength};
  if (queueFile.isOpen()) {
    if (offset < 0) return 0;
    readHeldEntries(offset, bytes, kEntryLength);
  } else if (!readRecordAt(kContinuationFile, "Unable read chart continuation file %s\n", offset,
                           bytes, kEntryLength)) {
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
