// The record numbers met on one walk along a chain of records (marriages of a
// person, note records of a chain), so that a damaged chain that loops ends where
// it comes back. A walk of a few records costs a short list; only a long chain
// takes a table of all 65,536 numbers.
//   VisitedNumbers visited; ... while (... && !visited.seenBefore(number)) ...
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace chart {

class VisitedNumbers {
 public:
  // True when the number was met before on this walk; otherwise it is remembered.
  bool seenBefore(uint16_t number);

 private:
  static constexpr size_t kFew = 16;
  std::array<uint16_t, kFew> few_{};
  size_t count_ = 0;
  std::unique_ptr<std::bitset<65536>> all_;  // once more than kFew numbers are met
};

}  // namespace chart
