// Run formation: the input is read line by line straight into the string buffers,
// each run sorted by its line pointers with qsort and written to run file 0, 1, 2...
// An input without any line writes no run file.
//   makeRuns -> (readLine, nextLinePos per line) -> qsort -> writeRun per run
#include <cstdlib>

#include "fsort/fsort.h"
#include "fsort/fsort_internal.h"

namespace fsort {
namespace {

// The comparison of the run being sorted: qsort takes a plain function, so sortRun
// names it for the length of its qsort (one sort at a time on a thread).
thread_local CompareLines runCompare = nullptr;

int compareTableEntries(const void* first, const void* second) {
  return runCompare(first, second);
}

void sortRun(SortJob& job) {
  runCompare = job.compare;
  std::qsort(job.state.strPtrs, job.state.records, sizeof(char*), compareTableEntries);
}

// Room for one more line: a table entry to spare, a buffer still open, and in the
// last buffer more than L + 10 bytes left (all sums 16-bit).
bool runHasRoom(SortJob& job) {
  if (job.state.records + 1 >= job.state.maxLines) return false;
  if (job.state.curStrBuf == job.state.numStrBufs) return false;
  if (job.state.curStrBuf < job.state.numStrBufs - 1) return true;
  uint16_t needed = static_cast<uint16_t>(job.state.strBufUsed + job.maxLineLen + 10);
  return needed < job.state.strBufSize[job.state.curStrBuf];
}

void startNextRun(SortJob& job) {
  ++job.state.runNo;
  job.state.records = 0;
  job.state.curStrBuf = 0;
  job.state.strBufUsed = 0;
  job.state.strPtrs[0] = job.state.strBufs[0];
  job.state.strPtrs[1] = nullptr;
}

}  // namespace

int16_t makeRuns(SortJob& job) {
  platform::TextReader in;
  if (!openForReading(job, in, job.inName)) failSort(job, false, "Unable to open %s\n", job.inName);
  job.state.records = 0;
  job.state.runNo = 0;
  bool wroteRun = false;
  uint16_t count;
  while ((count = job.readLine(in, job.state.strPtrs[job.state.records], job.maxLineLen)) != 0) {
    nextLinePos(job, job.state.records, count);
    ++job.state.records;
    if (runHasRoom(job)) continue;
    sortRun(job);
    writeRun(job, job.state.runNo);
    wroteRun = true;
    startNextRun(job);
  }
  if (job.state.records > 0) {
    sortRun(job);
    writeRun(job, job.state.runNo);
    wroteRun = true;
  } else if (job.state.runNo > 0) {
    --job.state.runNo;
  }
  job.state.emptyInput = !wroteRun;
  in.close();
  return 0;
}

void nextLinePos(SortJob& job, uint16_t line, uint16_t count) {
  char* next = job.state.strPtrs[line] + count + 2;
  job.state.strBufUsed = static_cast<uint16_t>(job.state.strBufUsed + count + 2);
  uint16_t reach = static_cast<uint16_t>(job.state.strBufUsed + job.maxLineLen + 2);
  if (reach >= job.state.strBufSize[job.state.curStrBuf]) {
    ++job.state.curStrBuf;
    job.state.strBufUsed = count;
    next = job.state.curStrBuf < job.state.numStrBufs ? job.state.strBufs[job.state.curStrBuf]
                                                      : nullptr;
  }
  job.state.strPtrs[line + 1] = next;
}

int16_t writeRun(SortJob& job, uint16_t runNumber) {
  platform::OutFile out;
  if (!openRunFileForWriting(job, out, runNumber)) {
    failSort(job, false, "Unable to open %s\n", runFileName(job, runNumber).c_str());
  }
  for (uint16_t i = 0; i < job.state.records; ++i) {
    if (job.unique != 0 && i > 0 &&
        job.uniqueCompare(&job.state.strPtrs[i], &job.state.strPtrs[i - 1]) == 0) {
      continue;
    }
    job.writeLine(out, job.state.strPtrs[i]);
  }
  out.closeChecked();
  return 0;
}

}  // namespace fsort
