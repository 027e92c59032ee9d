// Stand-in for the DOS near and far heaps of the sort. Every block is accounted as
// the DOS run-time library accounted it (a 2-byte header, even sizes, a near heap of
// 64 KiB in one data segment) against limits that tests may lower, while the host's
// own memory holds the data. The near heap's blocks can be walked for a heap report.
//   setHeapLimits (tests) -> nearAlloc / farAlloc -> nearMemMax, nearHeapWalk
//   -> nearFree / farFree; resetHeaps releases everything at the start of a run.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

constexpr size_t kNearHeapSize = 65536;
constexpr size_t kUnlimitedHeap = SIZE_MAX;
// The data segment in which near-heap addresses are reported.
constexpr uint16_t kNearHeapSegment = 0x1E3A;

// A block of dosSize bytes from the near heap; the host memory behind it holds
// hostSize bytes. nullptr (errno ENOMEM) when the near heap cannot supply it.
void* nearAlloc(uint16_t dosSize, size_t hostSize);
void nearFree(void* block);
// The size of the largest block the near heap can still supply.
uint16_t nearMemMax();

// A block of size bytes from the far heap; nullptr (errno ENOMEM) beyond the limit.
void* farAlloc(size_t size);
void farFree(void* block);

// Limits in bytes: the near heap at most kNearHeapSize, the far heap unlimited by
// default (kUnlimitedHeap).
void setHeapLimits(size_t nearLimit, size_t farLimit);
// Releases every block and restores the default limits.
void resetHeaps();

// One step of a walk over the near heap in address order, as the DOS _heapwalk.
// Start with a zeroed HeapInfo; each call returns kHeapOk with the next block, then
// kHeapEnd (kHeapEmpty when the heap never held a block).
struct HeapInfo {
  uint16_t segment = 0;
  uint16_t offset = 0;  // of the block's data; 0 before the first step
  uint16_t size = 0;
  bool used = false;
};
constexpr int kHeapEmpty = -1;
constexpr int kHeapOk = -2;
constexpr int kHeapBadBegin = -3;
constexpr int kHeapBadNode = -4;
constexpr int kHeapEnd = -5;
constexpr int kHeapBadPtr = -6;
int nearHeapWalk(HeapInfo& info);

}  // namespace platform
