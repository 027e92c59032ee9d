// The signals that end pedsite early: SIGINT, SIGTERM, SIGHUP and SIGPIPE. The handler
// only records the first one and passes it on to the child program running at the
// time; the work notices it at its next step (checkInterrupted throws Interrupted;
// the charts, drawn in pedsite's process, ask before every chart but the first),
// the scratch folders are removed as the stack unwinds, and the entry then dies by
// the same signal (dieBySignal), so the shell sees what ended the program. A signal
// that was ignored when pedsite started stays ignored, for pedsite and its children.
//   catchEndingSignals -> setRunningChild(pid) ... setRunningChild(0)
//   -> checkInterrupted() at every step -> (entry) dieBySignal(caughtSignal())
#pragma once

#include <sys/types.h>

#include <csignal>
#include <exception>

namespace site {

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

class Interrupted : public std::exception {
 public:
  const char* what() const noexcept override { return "interrupted by a signal"; }
};

void catchEndingSignals();
// The child that a caught signal is passed on to; 0 for none.
void setRunningChild(pid_t pid);
// The signal caught, or 0.
int caughtSignal();
// Throws Interrupted once a signal has been caught.
void checkInterrupted();
// Restores the signal's default action and raises it; returns only if that does not
// end the process.
void dieBySignal(int signal);

}  // namespace site
