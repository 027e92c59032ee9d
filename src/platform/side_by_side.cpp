// Threads for the items, made with the ending signals blocked (a new thread takes
// the mask of the one that makes it). glibc's malloc takes the most arenas it may
// make from the first thread that needs one, so the number is set before every run.
#include "platform/side_by_side.h"

#include <malloc.h>

#include <exception>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/ending/interrupts.h"

namespace platform {
namespace {

constexpr int kMostArenas = 9;  // the calling thread's and eight others

}  // namespace

void runSideBySide(size_t count, const std::function<void(size_t)>& work) {
  if (count == 0) return;
  mallopt(M_ARENA_MAX, kMostArenas);
  std::vector<std::exception_ptr> failures(count);
  auto item = [&](size_t i) {
    try {
      work(i);
    } catch (...) {
      failures[i] = std::current_exception();
    }
  };
  std::vector<std::thread> threads;
  std::vector<size_t> leftOver;
  threads.reserve(count);
  leftOver.reserve(count);
  {
    DeferredInterrupts blocked;
    for (size_t i = 1; i < count; ++i) {
      try {
        threads.emplace_back(item, i);
      } catch (const std::system_error&) {
        leftOver.push_back(i);  // no thread to be had: done here
      }
    }
  }
  item(0);
  for (size_t i : leftOver) item(i);
  for (std::thread& thread : threads) thread.join();
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
}

void giveBackFreedMemory() {
  malloc_trim(0);
}

}  // namespace platform
