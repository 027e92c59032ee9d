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

void openInput(SortJob& job, platform::TextReader& in, uint16_t runNumber) {
  if (!openRunFileForReading(job, in, runNumber)) {
    failSort(job, false, "Unable to open %s\n", runFileName(job, runNumber).c_str());
  }
}

void openResult(SortJob& job, platform::OutFile& out) {
  if (job.outName[0] == '\0') {
    out.attach(stdout, kStandardOutput);
  } else if (!openForWriting(job, out, job.outName)) {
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
  char* current = job.state.readBuf1;
  char* previous = job.state.readBuf2;
  bool first = true;
  while (job.readLine(in, current, capacity) != 0) {
    if (job.unique == 0) {
      job.writeLine(out, current);
      continue;
    }
    if (first || job.uniqueCompare(&job.state.readBuf1, &job.state.readBuf2) != 0) {
      job.writeLine(out, current);
    }
    first = false;
    std::swap(current, previous);
  }
}

// The last file left becomes the result; an input without lines gives an empty one.
void copyToResult(SortJob& job, uint16_t lastFile) {
  platform::TextReader in;
  if (!job.state.emptyInput) openInput(job, in, lastFile);
  platform::OutFile out;
  openResult(job, out);
  if (!job.state.emptyInput) {
    copyLines(job, in, out);
    if (job.deleteTmpFiles != 0) removeTmpFile(job, lastFile);
    in.close();
  }
  out.closeChecked();
}

}  // namespace

int16_t mergeRuns(SortJob& job) {
  ++job.state.runNo;
  uint16_t i = 0;
  while (static_cast<uint16_t>(i + 1) < job.state.runNo) {
    uint16_t second = static_cast<uint16_t>(i + 1);
    mergePair(job, i, second, job.state.runNo);
    if (job.deleteTmpFiles != 0) {
      removeTmpFile(job, i);
      removeTmpFile(job, second);
    }
    i = static_cast<uint16_t>(i + 2);
    ++job.state.runNo;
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
  if (!openRunFileForWriting(job, out, output)) {
    failSort(job, false, "Unable to open %s\n", runFileName(job, output).c_str());
  }
  uint16_t capacity = rereadCapacity(job);
  uint16_t count1 = job.readLine(in1, job.state.readBuf1, capacity);
  uint16_t count2 = job.readLine(in2, job.state.readBuf2, capacity);
  while (count1 != 0 && count2 != 0) {
    if (job.compare(&job.state.readBuf1, &job.state.readBuf2) > 0) {
      job.writeLine(out, job.state.readBuf2);
      count2 = job.readLine(in2, job.state.readBuf2, capacity);
    } else {
      job.writeLine(out, job.state.readBuf1);
      count1 = job.readLine(in1, job.state.readBuf1, capacity);
    }
  }
  drain(job, in1, job.state.readBuf1, count1, out);
  drain(job, in2, job.state.readBuf2, count2, out);
  in1.close();
  in2.close();
  out.closeChecked();
  return 0;
}

int16_t removeTmpFile(const SortJob& job, uint16_t runNumber) {
  if (platform::removeRunFile(runNumber)) return 0;
  int errorNumber = platform::runtimeErrorNumber();
  std::fprintf(stderr, "Unable to delete %s\n", runFileName(job, runNumber).c_str());
  writeErrorLine(errorNumber);
  return 1;
}

}  // namespace fsort
