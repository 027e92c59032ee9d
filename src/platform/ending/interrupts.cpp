// The interrupt handler and the names it removes (see interrupts.h). The names are
// kept in fixed slots that the handler may read at any moment: a slot's name is
// written before the slot counts as used, and it stops counting before it is reused.
// A signal postponed is sent again by the step that ends last: the handler, which
// decides at the moment it runs, then removes the files or leaves the signal to a
// step begun meanwhile.
#include "platform/ending/interrupts.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/ending/run_folder.h"

namespace platform {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

// More than a run ever holds at once: its work files, a page, the sort's files.
constexpr int kSlots = 32;

struct RemovalSlot {
  volatile sig_atomic_t used = 0;
  int folder = AT_FDCWD;
  char name[PATH_MAX] = {};
};
RemovalSlot slots[kSlots];

sigset_t interruptSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : kSignals) sigaddset(&set, signal);
  return set;
}

void removeHeldFiles() {
  for (RemovalSlot& slot : slots) {
    if (!slot.used) continue;
    struct stat status;
    if (fstatat(slot.folder, slot.name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(status.st_mode) && status.st_nlink == 1) {
      unlinkat(slot.folder, slot.name, 0);
    }
  }
}

// The PostponedInterrupts alive, and the last signal they left for later (0: none).
std::atomic<int> postponingSteps{0};
std::atomic<int> postponedSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the handler may use them");

void onInterrupt(int signal) {
  if (postponingSteps.load() > 0) {
    postponedSignal.store(signal);
    // A step on another thread may have ended meanwhile without seeing the signal:
    // then whichever of the two takes it back handles it.
    if (postponingSteps.load() > 0 || postponedSignal.exchange(0) == 0) return;
  }
  removeHeldFiles();
  removeRunFolderAfterInterrupt();
  endBySignal(signal);
}

}  // namespace

void endBySignal(int signal) {
  struct sigaction standard = {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  sigaction(signal, &standard, nullptr);
  sigset_t self;
  sigemptyset(&self);
  sigaddset(&self, signal);
  sigprocmask(SIG_UNBLOCK, &self, nullptr);
  raise(signal);
}

void installInterruptCleanup() {
  struct sigaction handler = {};
  handler.sa_handler = onInterrupt;
  handler.sa_mask = interruptSignals();  // a second signal waits for the clean-up
  // A signal postponed returns from the handler: a call another thread was waiting in
  // goes on instead of failing with EINTR.
  handler.sa_flags = SA_RESTART;
  for (int signal : kSignals) {
    struct sigaction before;
    if (sigaction(signal, nullptr, &before) != 0 || before.sa_handler == SIG_IGN) continue;
    sigaction(signal, &handler, nullptr);
  }
}

bool InterruptRemoval::hold(int folder, const char* name) {
  release();
  size_t length = std::strlen(name);
  if (length >= PATH_MAX) return false;
  for (int i = 0; i < kSlots; ++i) {
    if (slots[i].used) continue;
    slots[i].folder = folder;
    std::memcpy(slots[i].name, name, length + 1);
    std::atomic_signal_fence(std::memory_order_seq_cst);  // the name before the mark
    slots[i].used = 1;
    slot_ = i;
    return true;
  }
  return false;
}

void InterruptRemoval::release() {
  if (slot_ < 0) return;
  slots[slot_].used = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  slot_ = -1;
}

DeferredInterrupts::DeferredInterrupts() {
  sigset_t set = interruptSignals();
  sigprocmask(SIG_BLOCK, &set, &saved_);
}

DeferredInterrupts::~DeferredInterrupts() {
  sigprocmask(SIG_SETMASK, &saved_, nullptr);
}

PostponedInterrupts::PostponedInterrupts() {
  postponingSteps.fetch_add(1);
}

PostponedInterrupts::~PostponedInterrupts() {
  if (postponingSteps.fetch_sub(1) != 1) return;
  int signal = postponedSignal.exchange(0);
  if (signal == 0) return;
  int error = errno;  // what the step leaves in errno is its own
  kill(getpid(), signal);
  errno = error;
}

}  // namespace platform
