// The continuation queue "contfile.$$$": the charts still to be made, as 12-byte
// entries in the order of appending, plus the count of entries kept in memory. The
// reader only moves forward by index; nothing is taken out of the file. The file is
// held open from its creation to its removal; the entries appended are kept in memory
// and go into it 4,096 at a time, or when a fatal error leaves the file behind. A
// whole-family run makes it with 16-byte entries, whose chart numbers take 32 bits,
// and counts its entries in 32 bits.
//   createContinuationQueue -> appendContinuation / readContinuation(index)
//   -> removeContinuationQueue; resetContinuationQueue for a new run in this process;
//   writeOutContinuationQueue on the fatal path
#pragma once

#include <cstdint>

#include "workfiles/record_io.h"

namespace workfiles {

constexpr const char* kContinuationFile = "contfile.$$$";

// One entry on disk: six int16, little-endian, in this order; in 16-byte entries
// chartNumber and parentChart take 32 bits each.
struct ContinuationEntry {
  int16_t subjectRin = 0, spouseRin = 0;
  int32_t chartNumber = 0;
  int16_t parentPosition = 0;
  int32_t parentChart = 0;
  int16_t generation = 0;
};

// Forgets the entries counted by an earlier run and lets go of its file (which is
// left as it is).
void resetContinuationQueue();
// Count 0 and an empty file.
void createContinuationQueue(ChartNumberWidth width = ChartNumberWidth::k16);
void appendContinuation(const ContinuationEntry& entry);
// 1 with entry filled; 0 when there is no such entry yet (the file is not touched) or
// positioning failed.
int16_t readContinuation(ContinuationEntry& entry, int32_t index);
void removeContinuationQueue();
// Appends the entries held in memory to the held file, so that it holds every entry
// appended; the fatal path calls it. Nothing when the file is not held.
void writeOutContinuationQueue();

}  // namespace workfiles
