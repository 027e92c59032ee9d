// The accounted near and far heaps (see heaps.h). Near blocks lie one after another
// from offset 0 of the data segment, each with a 2-byte header and an even size;
// a released block is merged with free neighbours and reused first-fit. The far heap
// counts the bytes of its live blocks against its limit.
#include "platform/heaps.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <unordered_map>
#include <vector>

namespace platform {
namespace {

constexpr size_t kHeader = 2;

struct NearBlock {
  size_t offset;  // of the header
  size_t size;    // of the data, even
  bool used;
  void* host;
};

struct Heaps {
  size_t nearLimit = kNearHeapSize;
  size_t farLimit = kUnlimitedHeap;
  std::vector<NearBlock> nearBlocks;  // in address order
  std::unordered_map<void*, size_t> farBlocks;
  size_t farUsed = 0;
};

Heaps& heaps() {
  static Heaps state;
  return state;
}

size_t nearEnd() {
  const auto& blocks = heaps().nearBlocks;
  return blocks.empty() ? 0 : blocks.back().offset + kHeader + blocks.back().size;
}

// Host memory for a block the heap can supply; nullptr and ENOMEM when it cannot.
void* hostMemory(bool fits, size_t size) {
  void* host = fits ? std::malloc(size == 0 ? 1 : size) : nullptr;
  if (host == nullptr) errno = ENOMEM;
  return host;
}

// Takes the free block at index for size bytes, splitting off what is left over.
void takeFreeBlock(size_t index, size_t size, void* host) {
  auto& blocks = heaps().nearBlocks;
  NearBlock& block = blocks[index];
  size_t rest = block.size - size;
  block.used = true;
  block.host = host;
  if (rest >= kHeader + 2) {
    block.size = size;
    NearBlock tail{block.offset + kHeader + size, rest - kHeader, false, nullptr};
    blocks.insert(blocks.begin() + static_cast<std::ptrdiff_t>(index) + 1, tail);
  }
}

void mergeFreeNeighbours() {
  auto& blocks = heaps().nearBlocks;
  for (size_t i = 0; i + 1 < blocks.size();) {
    if (!blocks[i].used && !blocks[i + 1].used) {
      blocks[i].size += kHeader + blocks[i + 1].size;
      blocks.erase(blocks.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    } else {
      ++i;
    }
  }
}

}  // namespace

void* nearAlloc(uint16_t dosSize, size_t hostSize) {
  auto& state = heaps();
  size_t size = (static_cast<size_t>(dosSize) + 1) & ~size_t{1};
  auto& blocks = state.nearBlocks;
  for (size_t i = 0; i < blocks.size(); ++i) {
    if (blocks[i].used || blocks[i].size < size) continue;
    void* host = hostMemory(true, hostSize);
    if (host != nullptr) takeFreeBlock(i, size, host);
    return host;
  }
  size_t end = nearEnd();
  void* host = hostMemory(end + kHeader + size <= state.nearLimit, hostSize);
  if (host != nullptr) blocks.push_back(NearBlock{end, size, true, host});
  return host;
}

void nearFree(void* block) {
  if (block == nullptr) return;
  for (auto& entry : heaps().nearBlocks) {
    if (entry.used && entry.host == block) {
      std::free(entry.host);
      entry.used = false;
      entry.host = nullptr;
      mergeFreeNeighbours();
      return;
    }
  }
}

uint16_t nearMemMax() {
  const auto& state = heaps();
  size_t largest = 0;
  for (const auto& block : state.nearBlocks) {
    if (!block.used) largest = std::max(largest, block.size);
  }
  size_t end = nearEnd();
  if (end + kHeader < state.nearLimit) {
    largest = std::max(largest, (state.nearLimit - end - kHeader) & ~size_t{1});
  }
  return static_cast<uint16_t>(std::min<size_t>(largest, 0xFFFE));
}

void* farAlloc(size_t size) {
  auto& state = heaps();
  void* host = hostMemory(size <= state.farLimit && state.farUsed <= state.farLimit - size, size);
  if (host == nullptr) return nullptr;
  state.farBlocks[host] = size;
  state.farUsed += size;
  return host;
}

void farFree(void* block) {
  auto& state = heaps();
  auto found = state.farBlocks.find(block);
  if (found == state.farBlocks.end()) return;
  state.farUsed -= found->second;
  std::free(found->first);
  state.farBlocks.erase(found);
}

void setHeapLimits(size_t nearLimit, size_t farLimit) {
  heaps().nearLimit = std::min(nearLimit, kNearHeapSize);
  heaps().farLimit = farLimit;
}

void resetHeaps() {
  auto& state = heaps();
  for (auto& block : state.nearBlocks) std::free(block.host);
  for (auto& [host, size] : state.farBlocks) std::free(host);
  state = Heaps();
}

int nearHeapWalk(HeapInfo& info) {
  const auto& blocks = heaps().nearBlocks;
  if (blocks.empty()) return kHeapEmpty;
  size_t next = 0;
  if (info.offset != 0) {
    auto after = std::find_if(blocks.begin(), blocks.end(), [&](const NearBlock& block) {
      return block.offset + kHeader == info.offset;
    });
    if (after == blocks.end()) return kHeapBadPtr;
    next = static_cast<size_t>(after - blocks.begin()) + 1;
  }
  if (next == blocks.size()) return kHeapEnd;
  const NearBlock& block = blocks[next];
  info.segment = kNearHeapSegment;
  info.offset = static_cast<uint16_t>(block.offset + kHeader);
  info.size = static_cast<uint16_t>(block.size);
  info.used = block.used;
  return kHeapOk;
}

}  // namespace platform
