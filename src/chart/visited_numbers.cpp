// Record numbers met on one walk (see visited_numbers.h).
#include "chart/visited_numbers.h"

#include <algorithm>

namespace chart {

bool VisitedNumbers::remember(uint32_t number) {
  if (number >= kTableNumbers) return above_.insert(number).second;
  if (all_->test(number)) return false;
  all_->set(number);
  return true;
}

bool VisitedNumbers::seenBefore(uint32_t number) {
  if (all_ != nullptr) return !remember(number);
  if (std::find(few_.begin(), few_.begin() + count_, number) != few_.begin() + count_) {
    return true;
  }
  if (count_ < kFew) {
    few_[count_++] = number;
    return false;
  }
  all_ = std::make_unique<std::bitset<kTableNumbers>>();
  for (uint32_t met : few_) remember(met);
  remember(number);
  return false;
}

}  // namespace chart
