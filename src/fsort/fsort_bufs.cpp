// The sort's buffers: the line-pointer table from the near heap (counting down from
// 10,000 entries until a request fits), the two line buffers and up to ten string
// buffers from the far heap, each with its guard byte; their release with the guard
// tests; and the heap report that follows a failed table.
//   allocSortBufs -> (runs and merges) -> freeSortBufs ; heapDump
#include <cstdio>

#include "fsort/fsort.h"
#include "fsort/fsort_internal.h"
#include "platform/ending/fatal.h"
#include "platform/heaps.h"

namespace fsort {
namespace {

constexpr uint16_t kMostLines = 10000;
constexpr uint16_t kFewestLines = 201;
constexpr uint16_t kSmallestStrBuf = 32000;

// The line-pointer table's guard: the second byte of its tail.
unsigned char* tableGuard(const SortState& state, char** table) {
  return reinterpret_cast<unsigned char*>(table) + sizeof(char*) * state.maxLines + 1;
}

void applyDefaults(SortJob& job) {
  if (job.maxLineLen == 0) job.maxLineLen = kDefaultLineLen;
  if (job.compare == nullptr) job.compare = defaultCompare;
  if (job.uniqueCompare == nullptr) job.uniqueCompare = defaultCompare;
  if (job.readLine == nullptr) job.readLine = defaultReadLine;
  if (job.writeLine == nullptr) job.writeLine = defaultWriteLine;
}

// Each entry is accounted as a 4-byte far pointer; the host keeps real pointers.
void allocLineTable(SortJob& job) {
  for (uint16_t lines = kMostLines; lines >= kFewestLines; --lines) {
    void* table =
        platform::nearAlloc(static_cast<uint16_t>(4 * lines + 3), sizeof(char*) * lines + 3);
    if (table != nullptr) {
      job.state.maxLines = lines;
      job.state.strPtrs = static_cast<char**>(table);
      return;
    }
  }
  // The message gives the table's recorded size, 4 bytes an entry and its tail.
  failSort(job, true, "Unable to allocate pointer buf for %u bytes, %u lines\n",
           static_cast<unsigned>(4 * kFewestLines + 2), static_cast<unsigned>(kFewestLines));
}

char* allocReadBuf(SortJob& job, const char* which) {
  uint16_t lineLen = job.maxLineLen;
  void* buffer = platform::farAlloc(static_cast<size_t>(lineLen) + 1);
  if (buffer == nullptr)
    failSort(job, false, "Unable to allocate %s of %u bytes", which,
             static_cast<unsigned>(lineLen));
  return static_cast<char*>(buffer);
}

// One slot: the largest buffer the far heap gives, from 65,535 - 2L down by L.
void allocStringBuf(SortJob& job) {
  uint16_t lineLen = job.maxLineLen;
  uint16_t size = static_cast<uint16_t>(65535 - 2 * lineLen);
  void* buffer;
  while ((buffer = platform::farAlloc(static_cast<size_t>(size) + lineLen + 2)) == nullptr) {
    if (size <= kSmallestStrBuf) break;
    size = static_cast<uint16_t>(size - lineLen);
  }
  if (buffer == nullptr) {
    if (job.state.numStrBufs == 0) {
      failSort(job, false, "Unable to allocate string buf of %u bytes",
               static_cast<unsigned>(size));
    }
    return;
  }
  char* strBuf = static_cast<char*>(buffer);
  strBuf[size] = static_cast<char>(kGuardByte);
  job.state.strBufs[job.state.numStrBufs] = strBuf;
  job.state.strBufSize[job.state.numStrBufs] = size;
  ++job.state.numStrBufs;
}

// The closing line of the heap report for the way the walk ended; "" for a code
// that has no text of its own.
const char* heapWalkEnd(int status) {
  static const struct {
    int status;
    const char* text;
  } kEnds[] = {
      {platform::kHeapEnd, "OK - end of heap\n"},
      {platform::kHeapEmpty, "OK - empty heap\n"},
      {platform::kHeapBadBegin, "Error - bad start of heap\n"},
      {platform::kHeapBadNode, "ERROR - bad node in heap\n"},
      {platform::kHeapBadPtr, "ERROR - bad pointer to heap\n"},
  };
  for (const auto& end : kEnds) {
    if (end.status == status) return end.text;
  }
  return "";
}

}  // namespace

int16_t allocSortBufs(SortJob& job) {
  applyDefaults(job);
  job.state.readMode = job.binaryMode != 0 ? "rb" : "r";
  job.state.writeMode = job.binaryMode != 0 ? "wb" : "w";
  job.state.records = 0;
  job.state.runNo = 0;
  job.state.curStrBuf = 0;
  job.state.numStrBufs = 0;
  job.state.strBufUsed = 0;
  job.state.emptyInput = false;
  allocLineTable(job);
  job.state.readBuf1 = allocReadBuf(job, "readBuf1");
  job.state.readBuf2 = allocReadBuf(job, "readBuf2");
  for (int16_t slot = 0; slot < kMaxStrBufs; ++slot) allocStringBuf(job);
  *tableGuard(job.state, job.state.strPtrs) = kGuardByte;
  job.state.strPtrsCopy = job.state.strPtrs;
  job.state.strPtrs[0] = job.state.strBufs[0];
  job.state.strPtrs[1] = nullptr;
  return 0;
}

void firstGuardTest(const SortJob& job) {
  if (job.state.strPtrs != job.state.strPtrsCopy) std::fputs("strPtrs modified 1\n", stderr);
  if (*tableGuard(job.state, job.state.strPtrsCopy) != kGuardByte)
    std::fputs("failed sanity test 1\n", stderr);
}

int16_t freeSortBufs(SortJob& job) {
  if (job.state.strPtrs != nullptr) {
    if (job.state.strPtrs != job.state.strPtrsCopy) std::fputs("strPtrs modified 2\n", stderr);
    if (*tableGuard(job.state, job.state.strPtrsCopy) != kGuardByte) {
      std::fputs("failed sanity test 3\n", stderr);
    }
  }
  platform::farFree(job.state.readBuf1);
  platform::farFree(job.state.readBuf2);
  job.state.readBuf1 = job.state.readBuf2 = nullptr;
  if (job.state.strPtrs != nullptr) platform::nearFree(job.state.strPtrs);
  job.state.strPtrs = nullptr;
  for (int16_t k = 0; k < job.state.numStrBufs; ++k) {
    char* strBuf = job.state.strBufs[k];
    if (static_cast<unsigned char>(strBuf[job.state.strBufSize[k]]) != kGuardByte) {
      std::fprintf(stderr, "failed sanity test 4 in buf %d\n", k);
      platform::endRun();
    }
    platform::farFree(strBuf);
    job.state.strBufs[k] = nullptr;
  }
  job.state.numStrBufs = 0;
  return 0;
}

void releaseSortBufs(SortJob& job) {
  platform::farFree(job.state.readBuf1);
  platform::farFree(job.state.readBuf2);
  platform::nearFree(job.state.strPtrs);
  for (int16_t k = 0; k < job.state.numStrBufs; ++k) platform::farFree(job.state.strBufs[k]);
  job.state = SortState();
}

unsigned char* stringBufferGuard(const SortJob& job, int16_t k) {
  if (k < 0 || k >= job.state.numStrBufs) return nullptr;
  return reinterpret_cast<unsigned char*>(job.state.strBufs[k]) + job.state.strBufSize[k];
}

void heapDump(const char* module, int line) {
  std::printf("Heap dump from %s line %d\n", module, line);
  std::printf("Near heap %u\n", static_cast<unsigned>(platform::nearMemMax()));
  platform::HeapInfo info;
  int status;
  while ((status = platform::nearHeapWalk(info)) == platform::kHeapOk) {
    std::printf("%6s block at %04X:%04X of size 0X%4.4X\n", info.used ? "USED" : "FREE",
                static_cast<unsigned>(info.segment), static_cast<unsigned>(info.offset),
                static_cast<unsigned>(info.size));
  }
  std::fputs(heapWalkEnd(status), stdout);
  if (heapWalkEnd(status)[0] == '\0') std::printf("ERROR - Unknown error type %d\n", status);
  std::fflush(stdout);
}

}  // namespace fsort
