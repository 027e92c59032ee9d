// Clean-up of an interrupted run. installInterruptCleanup, at a program's entry, sets
// a handler for SIGINT, SIGTERM, SIGHUP and SIGPIPE (a signal that was ignored when
// the program started stays ignored). When one comes, the handler removes every
// regular file held for removal (the work files, the files being written) and the
// sort's run folder with its run files (run_folder.h), then ends the process by the
// same signal, so that its parent sees 128 + n. The handler calls only async-signal-
// safe functions (fstatat, unlinkat, rmdir, sigaction, sigprocmask, raise) on names
// copied when they were held; it does not close, flush or write anything.
//   installInterruptCleanup -> InterruptRemoval::hold ... release
//   DeferredInterrupts around steps that must be finished once begun (the signal
//   mask: threads and processes started meanwhile inherit it)
//   PostponedInterrupts around short steps of the program's own (no system call)
#pragma once

#include <fcntl.h>

#include <csignal>

namespace platform {

void installInterruptCleanup();

// Ends the process by the signal, with its default action restored and the signal
// unblocked, so that the parent sees what ended it. Async-signal-safe.
void endBySignal(int signal);

// One file removed if the process is interrupted while it is held: a name relative to
// a folder descriptor (AT_FDCWD for the current folder). Only a regular file of one
// name is removed; a link (symbolic or hard) or anything else at the name stays.
class InterruptRemoval {
 public:
  InterruptRemoval() = default;
  InterruptRemoval(const InterruptRemoval&) = delete;
  InterruptRemoval& operator=(const InterruptRemoval&) = delete;
  ~InterruptRemoval() { release(); }

  // Holds the name (replacing one held before); false when it is too long or no more
  // names can be held, and then nothing is removed for it.
  bool hold(int folder, const char* name);
  // A name in the current folder.
  bool hold(const char* name) { return hold(AT_FDCWD, name); }
  void release();

 private:
  int slot_ = -1;
};

// The four signals wait while the object lives; one that came meanwhile is handled
// when it goes.
class DeferredInterrupts {
 public:
  DeferredInterrupts();
  ~DeferredInterrupts();
  DeferredInterrupts(const DeferredInterrupts&) = delete;
  DeferredInterrupts& operator=(const DeferredInterrupts&) = delete;

 private:
  sigset_t saved_;  // the signal mask before
};

// The four signals wait while the object lives, as with DeferredInterrupts, but
// without touching the signal mask: the handler sees that a step is under way and
// leaves the signal for the end of the step, which sends it again. For steps that
// start no thread and no process (they would not inherit the wait). Objects may
// nest and live on several threads at once; the signal is handled once none lives.
class PostponedInterrupts {
 public:
  PostponedInterrupts();
  ~PostponedInterrupts();
  PostponedInterrupts(const PostponedInterrupts&) = delete;
  PostponedInterrupts& operator=(const PostponedInterrupts&) = delete;
};

}  // namespace platform
