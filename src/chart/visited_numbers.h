// The record numbers met on one walk along a chain of records (marriages of a
// person, note records of a chain), so that a damaged chain that loops ends where
// it comes back. A walk of a few records costs a short list; only a long chain
// takes a table of every number up to 65,535, and a set of those above.
//   VisitedNumbers visited; ... while (... && !visited.seenBefore(number)) ...
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_set>

namespace chart {

class VisitedNumbers {
 public:
  // True when the number was met before on this walk; otherwise it is remembered.
  bool seenBefore(uint32_t number);

 private:
  static constexpr size_t kFew = 16;
  static constexpr uint32_t kTableNumbers = 65536;
  std::array<uint32_t, kFew> few_{};
  size_t count_ = 0;
  // Once more than kFew numbers are met: the table, and the numbers beyond it.
  std::unique_ptr<std::bitset<kTableNumbers>> all_;
  std::unordered_set<uint32_t> above_;
  bool remember(uint32_t number);  // false when it was there already
};

}  // namespace chart
