// The merge passes: the two oldest run files left are merged into a new one
// numbered after all the others until one is left, which is copied to the result
// (dropping repeated lines when the job is unique). Consumed files are deleted.
//   mergeRuns -> mergePair per pair -> removeTmpFile -> final copy to the result
#include <cstdio>
#include <utility>

#include "fsort/fsort.h"
#include "fsort/fsort_internal.h"
#include "platform/ending/run_folder.h"
#include "platform/files/files.h"

namespace fsort {
namespace {

constexpr const char* kStandardOutput = "standard output";

void openInput(const SortJob& job, platform::TextReader& in, uint16_t runNumber) {
  if (!openRunFileForReading(in, runNumber)) {
    failSort(job, false, "Unable to open %s\n", runFileName(runNumber).c_str());
  }
}

void openResult(const SortJob& job, platform::OutFile& out) {
  if (job.outName[0] == '\0') {
    out.attach(stdout, kStandardOutput);
  } else if (!openForWriting(out, job.outName)) {
    failSort(job, false, "Unable to open %s\n", job.outName);
  }
}

// Writes the line in buffer and every line left in the input after it.
void drain(SortJob& job, platform::TextReader& in, char* buffer, uint16_t count,
           platform::OutFile& out) {
  uint16_t capacity = rereadCapacity(job);
  while (count != 0) {
    job.writeLine(out, buffer);
    count = job.readLine(in, buffer, capacity);
  }
}

void copyLines(SortJob& job, platform::TextReader& in, platform::OutFile& out) {
  uint16_t capacity = rereadCapacity(job);
  char* current = state.readBuf1;
  char* previous = state.readBuf2;
  bool first = true;
  while (job.readLine(in, current, capacity) != 0) {
    if (job.unique == 0) {
      job.writeLine(out, current);
      continue;
    }
    if (first || job.uniqueCompare(&state.readBuf1, &state.readBuf2) != 0) {
      job.writeLine(out, current);
    }
    first = false;
    std::swap(current, previous);
  }
}

// The last file left becomes the result; an input without lines gives an empty one.
void copyToResult(SortJob& job, uint16_t lastFile) {
  platform::TextReader in;
  if (!state.emptyInput) openInput(job, in, lastFile);
  platform::OutFile out;
  openResult(job, out);
  if (!state.emptyInput) {
    copyLines(job, in, out);
    if (deleteTmpFiles != 0) removeTmpFile(lastFile);
    in.close();
  }
  out.closeChecked();
}

}  // namespace

int16_t mergeRuns(SortJob& job) {
  ++state.runNo;
  uint16_t i = 0;
  while (static_cast<uint16_t>(i + 1) < state.runNo) {
    uint16_t second = static_cast<uint16_t>(i + 1);
    mergePair(job, i, second, state.runNo);
    if (deleteTmpFiles != 0) {
      removeTmpFile(i);
      removeTmpFile(second);
    }
    i = static_cast<uint16_t>(i + 2);
    ++state.runNo;
  }
  copyToResult(job, i);
  return 0;
}

int16_t mergePair(SortJob& job, uint16_t first, uint16_t second, uint16_t output) {
  platform::TextReader in1;
  platform::TextReader in2;
  platform::OutFile out;
  openInput(job, in1, first);
  openInput(job, in2, second);
  if (!openRunFileForWriting(out, output)) {
    failSort(job, false, "Unable to open %s\n", runFileName(output).c_str());
  }
  uint16_t capacity = rereadCapacity(job);
  uint16_t count1 = job.readLine(in1, state.readBuf1, capacity);
  uint16_t count2 = job.readLine(in2, state.readBuf2, capacity);
  while (count1 != 0 && count2 != 0) {
    if (job.compare(&state.readBuf1, &state.readBuf2) > 0) {
      job.writeLine(out, state.readBuf2);
      count2 = job.readLine(in2, state.readBuf2, capacity);
    } else {
      job.writeLine(out, state.readBuf1);
      count1 = job.readLine(in1, state.readBuf1, capacity);
    }
  }
  drain(job, in1, state.readBuf1, count1, out);
  drain(job, in2, state.readBuf2, count2, out);
  in1.close();
  in2.close();
  out.closeChecked();
  return 0;
}

int16_t removeTmpFile(uint16_t runNumber) {
  if (platform::removeRunFile(runNumber)) return 0;
  int errorNumber = platform::runtimeErrorNumber();
  std::fprintf(stderr, "Unable to delete %s\n", runFileName(runNumber).c_str());
  writeErrorLine(errorNumber);
  return 1;
}

}  // namespace fsort
