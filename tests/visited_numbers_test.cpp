// Record numbers met on a walk: each is new once, whether the walk is short or long
// enough to need the full table, and number 0 and 65535 are numbers like any other.
#include "chart/visited_numbers.h"

#include <gtest/gtest.h>

namespace {

TEST(VisitedNumbers, EveryNumberIsNewOnceOnShortAndLongWalks) {
  for (int length : {1, 15, 16, 17, 40, 1000}) {
    SCOPED_TRACE(length);
    chart::VisitedNumbers visited;
    for (int i = 0; i < length; ++i) {
      EXPECT_FALSE(visited.seenBefore(static_cast<uint16_t>(65535 - 7 * i)));
    }
    for (int i = 0; i < length; ++i) {
      EXPECT_TRUE(visited.seenBefore(static_cast<uint16_t>(65535 - 7 * i)));
    }
    EXPECT_FALSE(visited.seenBefore(0));
    EXPECT_TRUE(visited.seenBefore(0));
    EXPECT_FALSE(visited.seenBefore(3));
  }
}

}  // namespace
