// Record numbers met on one walk (see visited_numbers.h).
#include "chart/visited_numbers.h"

#include <algorithm>

namespace chart {

bool VisitedNumbers::seenBefore(uint16_t number) {
  if (all_ != nullptr) {
    if (all_->test(number)) return true;
    all_->set(number);
    return false;
  }
  if (std::find(few_.begin(), few_.begin() + count_, number) != few_.begin() + count_) {
    return true;
  }
  if (count_ < kFew) {
    few_[count_++] = number;
    return false;
  }
  all_ = std::make_unique<std::bitset<65536>>();
  for (uint16_t met : few_) all_->set(met);
  all_->set(number);
  return false;
}

}  // namespace chart
