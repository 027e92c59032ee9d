// Work on threads: every item done once, whatever the items and the threads asked
// for; one thread asked for does everything on the calling thread; the exception of
// the first item that failed comes back; and how many threads are taken.
#include "platform/on_threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

TEST(OnThreads, EveryItemIsDoneOnce) {
  const std::pair<size_t, unsigned> cases[] = {{0, 0}, {1, 0}, {5, 1}, {5, 2}, {64, 3}, {3, 16}};
  for (const auto& [items, most] : cases) {
    SCOPED_TRACE(std::to_string(items) + " items, " + std::to_string(most) + " threads");
    std::vector<std::atomic<int>> done(items);
    std::atomic<int> elsewhere{0};
    const std::thread::id caller = std::this_thread::get_id();
    platform::runOnThreads(items, most, [&](size_t i) {
      ++done[i];
      if (std::this_thread::get_id() != caller) ++elsewhere;
    });
    for (size_t i = 0; i < items; ++i) EXPECT_EQ(done[i], 1) << i;
    if (most == 1) {
      EXPECT_EQ(elsewhere, 0);
    }
  }
}

TEST(OnThreads, TheFirstFailedItemsExceptionComesBack) {
  for (unsigned most : {1u, 4u}) {
    std::atomic<int> done{0};
    try {
      platform::runOnThreads(8, most, [&](size_t i) {
        ++done;
        if (i == 3 || i == 6) throw std::runtime_error("item " + std::to_string(i));
      });
      ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& failure) {
      EXPECT_STREQ(failure.what(), "item 3");
    }
    EXPECT_EQ(done, 8);  // the others still done
  }
}

TEST(OnThreads, ThreadsTakenAreAtMostTheItemsAndTheThreadsAskedFor) {
  EXPECT_EQ(platform::threadsFor(8, 3), 3u);
  EXPECT_EQ(platform::threadsFor(2, 16), 2u);
  EXPECT_EQ(platform::threadsFor(0, 4), 0u);
  EXPECT_EQ(platform::threadsFor(1000, 0), std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace
