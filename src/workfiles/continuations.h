// The continuation queue "contfile.$$$": the charts still to be made, as 12-byte
// entries in the order of appending, plus the count of entries kept in memory. The
// reader only moves forward by index; nothing is taken out of the file. The file is
// held open from its creation to its removal; the entries appended are kept in memory
// and go into it 4,096 at a time, or when a fatal error leaves the file behind, and
// are read back from it 256 at a time. A whole-family run makes it with 16-byte
// entries, whose chart numbers take 32 bits, and counts its entries in 32 bits. A family whose RINs pass 65,535 makes it with
// RINs of 32 bits: 4 bytes more in every entry (16 and 20 bytes).
// Each run holds its own queue (in its run context).
//   create -> append / read(index) -> remove; writeOut on the fatal path
#pragma once

#include <cstdint>
#include <vector>

#include "platform/files/positioned_file.h"
#include "workfiles/record_io.h"

namespace workfiles {

constexpr const char* kContinuationFile = "contfile.$$$";

// One entry on disk: six int16, little-endian, in this order; chartNumber and
// parentChart take 32 bits each in a queue of wide chart numbers, subjectRin and
// spouseRin in a queue of wide RINs. A RIN field as read holds the RIN as its width
// gives it, signed (rinOf gives the RIN).
struct ContinuationEntry {
  int32_t subjectRin = 0, spouseRin = 0;
  int32_t chartNumber = 0;
  int16_t parentPosition = 0;
  int32_t parentChart = 0;
  int16_t generation = 0;
};

class ContinuationQueue {
 public:
  ContinuationQueue() = default;
  ContinuationQueue(const ContinuationQueue&) = delete;
  ContinuationQueue& operator=(const ContinuationQueue&) = delete;

  // Count 0 and an empty file.
  void create(ChartNumberWidth width = ChartNumberWidth::k16, RinWidth rinWidth = RinWidth::k16);
  void append(const ContinuationEntry& entry);
  // 1 with entry filled; 0 when there is no such entry yet (the file is not touched)
  // or positioning failed.
  int16_t read(ContinuationEntry& entry, int32_t index);
  // The RIN of an entry's RIN field as read: in 16 bits the unsigned 16-bit number.
  uint32_t rinOf(int32_t field) const;
  void remove();
  // Appends the entries held in memory to the held file, so that it holds every entry
  // appended; the fatal path calls it. Nothing when the file is not held.
  void writeOut();

 private:
  void forgetHeldEntries();
  bool writeHeldEntries();
  void readHeldEntries(int64_t offset, unsigned char* image, size_t length);
  void readFileEntries(int64_t offset, unsigned char* image, size_t length);
  size_t putChartNumber(unsigned char* at, int32_t number) const;
  size_t getChartNumber(const unsigned char* at, int32_t& number) const;
  size_t putRin(unsigned char* at, int32_t rin) const;
  size_t getRin(const unsigned char* at, int32_t& rin) const;
  void encodeEntry(const ContinuationEntry& entry, unsigned char* bytes) const;
  void decodeEntry(const unsigned char* bytes, ContinuationEntry& entry) const;

  // Counted in the width of the run's chart numbers: in 16 bits it wraps.
  int32_t entryCount_ = 0;
  ChartNumberWidth chartNumberWidth_ = ChartNumberWidth::k16;
  RinWidth rinWidth_ = RinWidth::k16;
  size_t entryLength_ = 12;  // of the queue being made or held
  // Held open from its creation to its removal; closed when it could not be opened so.
  platform::PositionedFile queueFile_;
  // Entries after the ones in the held file, at most kHeldEntries of them.
  std::vector<unsigned char> heldEntries_;
  int64_t bytesInFile_ = 0;
  // Entries of the file read last, from readBlockOffset_ on; empty when none are.
  std::vector<unsigned char> readBlock_;
  int64_t readBlockOffset_ = 0;
};

}  // namespace workfiles
