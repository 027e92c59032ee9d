// Run formation: the input is read line by line straight into the string buffers,
// each run sorted by its line pointers with qsort and written to run file 0, 1, 2...
// An input without any line writes no run file.
//   makeRuns -> (readLine, nextLinePos per line) -> qsort -> writeRun per run
#include <cstdlib>

#include "fsort/fsort.h"
#include "fsort/fsort_internal.h"

namespace fsort {
namespace {

CompareLines runCompare = nullptr;

int compareTableEntries(const void* first, const void* second) {
  return runCompare(first, second);
}

void sortRun(const SortJob& job) {
  runCompare = job.compare;
  std::qsort(state.strPtrs, state.records, sizeof(char*), compareTableEntries);
}

// Room for one more line: a table entry to spare, a buffer still open, and in the
// last buffer more than L + 10 bytes left (all sums 16-bit).
bool runHasRoom(const SortJob& job) {
  if (state.records + 1 >= state.maxLines) return false;
  if (state.curStrBuf == state.numStrBufs) return false;
  if (state.curStrBuf < state.numStrBufs - 1) return true;
  uint16_t needed = static_cast<uint16_t>(state.strBufUsed + job.maxLineLen + 10);
  return needed < state.strBufSize[state.curStrBuf];
}

void startNextRun() {
  ++state.runNo;
  state.records = 0;
  state.curStrBuf = 0;
  state.strBufUsed = 0;
  state.strPtrs[0] = state.strBufs[0];
  state.strPtrs[1] = nullptr;
}

}  // namespace

int16_t makeRuns(SortJob& job) {
  platform::TextReader in;
  if (!openForReading(in, job.inName)) failSort(job, false, "Unable to open %s\n", job.inName);
  state.records = 0;
  state.runNo = 0;
  bool wroteRun = false;
  uint16_t count;
  while ((count = job.readLine(in, state.strPtrs[state.records], job.maxLineLen)) != 0) {
    nextLinePos(job, state.records, count);
    ++state.records;
    if (runHasRoom(job)) continue;
    sortRun(job);
    writeRun(job, state.runNo);
    wroteRun = true;
    startNextRun();
  }
  if (state.records > 0) {
    sortRun(job);
    writeRun(job, state.runNo);
    wroteRun = true;
  } else if (state.runNo > 0) {
    --state.runNo;
  }
  state.emptyInput = !wroteRun;
  in.close();
  return 0;
}

void nextLinePos(SortJob& job, uint16_t line, uint16_t count) {
  char* next = state.strPtrs[line] + count + 2;
  state.strBufUsed = static_cast<uint16_t>(state.strBufUsed + count + 2);
  uint16_t reach = static_cast<uint16_t>(state.strBufUsed + job.maxLineLen + 2);
  if (reach >= state.strBufSize[state.curStrBuf]) {
    ++state.curStrBuf;
    state.strBufUsed = count;
    next = state.curStrBuf < state.numStrBufs ? state.strBufs[state.curStrBuf] : nullptr;
  }
  state.strPtrs[line + 1] = next;
}

int16_t writeRun(SortJob& job, uint16_t runNumber) {
  platform::OutFile out;
  if (!openRunFileForWriting(out, runNumber)) {
    failSort(job, false, "Unable to open %s\n", runFileName(runNumber).c_str());
  }
  for (uint16_t i = 0; i < state.records; ++i) {
    if (job.unique != 0 && i > 0 &&
        job.uniqueCompare(&state.strPtrs[i], &state.strPtrs[i - 1]) == 0) {
      continue;
    }
    job.writeLine(out, state.strPtrs[i]);
  }
  out.closeChecked();
  return 0;
}

}  // namespace fsort
