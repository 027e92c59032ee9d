// The threads made with the ending signals blocked, the items handed out by one
// counter; glibc's malloc takes the most arenas it may make from the first thread
// that needs one, so the number is set before any thread is made. Each thread runs
// on a stack of this module's own, unmapped once it is joined: glibc keeps up to 40
// MB of the stacks it makes for threads that have ended, address space that the
// work after the threads may need under a limit.
#include "platform/on_threads.h"

#include <malloc.h>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <thread>
#include <vector>

#include "platform/ending/interrupts.h"

namespace platform {
namespace {

constexpr size_t kStackBytes = 2 << 20;  // the work on threads keeps little on its stack

// A thread on a stack mapped for it (its lowest page a guard), or none when either
// cannot be had.
class StackThread {
 public:
  explicit StackThread(const std::function<void()>& work) : work_(work) {
    guard_ = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    void* stack = mmap(nullptr, kStackBytes + guard_, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (stack == MAP_FAILED) return;
    stack_ = stack;
    pthread_attr_t attributes;
    bool made = mprotect(stack_, guard_, PROT_NONE) == 0 && pthread_attr_init(&attributes) == 0;
    if (made) {
      made = pthread_attr_setstack(&attributes, static_cast<char*>(stack_) + guard_, kStackBytes) ==
                 0 &&
             pthread_create(&thread_, &attributes, &StackThread::run, this) == 0;
      pthread_attr_destroy(&attributes);
    }
    running_ = made;
    if (!running_) release();
  }
  StackThread(const StackThread&) = delete;
  StackThread& operator=(const StackThread&) = delete;
  ~StackThread() {
    if (running_) pthread_join(thread_, nullptr);
    release();
  }
  bool running() const { return running_; }

 private:
  static void* run(void* self) {
    static_cast<StackThread*>(self)->work_();
    return nullptr;
  }
  void release() {
    if (stack_ != nullptr) munmap(stack_, kStackBytes + guard_);
    stack_ = nullptr;
  }

  const std::function<void()>& work_;
  void* stack_ = nullptr;
  size_t guard_ = 0;
  pthread_t thread_{};
  bool running_ = false;
};

}  // namespace
size_t threadsFor(size_t items, unsigned most) {
  size_t threads = most != 0 ? most : std::max(1u, std::thread::hardware_concurrency());
  return std::min(items, threads);
}

void runOnThreads(size_t items, unsigned most, const std::function<void(size_t)>& work) {
  if (items == 0) return;
  std::vector<std::exception_ptr> failures(items);
  std::atomic<size_t> next{0};
  auto takeItems = [&] {
    for (size_t i = next++; i < items; i = next++) {
      try {
        work(i);
      } catch (...) {
        failures[i] = std::current_exception();
      }
    }
  };
  size_t threads = threadsFor(items, most);
  const std::function<void()> taking = takeItems;
  std::vector<std::unique_ptr<StackThread>> others;
  if (threads > 1) {
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_MMAP_THRESHOLD, 128 << 10);
    others.reserve(threads - 1);
    DeferredInterrupts blocked;
    for (size_t t = 1; t < threads; ++t) {
      auto thread = std::make_unique<StackThread>(taking);
      if (!thread->running()) break;  // no more threads to be had: their items go to the others
      others.push_back(std::move(thread));
    }
  }
  takeItems();
  others.clear();  // joined, their stacks unmapped
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
}

void giveBackFreedMemory() {
  malloc_trim(0);
}

}  // namespace platform
