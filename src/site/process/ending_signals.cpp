// Catching the ending signals (see ending_signals.h). The
// handlers are installed without SA_RESTART, so a blocking read or wait returns
// with EINTR and the work can look at the flag.
#include "site/process/ending_signals.h"

#include <signal.h>

#include <csignal>

#include "platform/ending/interrupts.h"

namespace site {
namespace {

volatile sig_atomic_t caught = 0;
void onEndingSignal(int signal) {
  if (caught == 0) caught = signal;
}

}  // namespace

void catchEndingSignals() {
  for (int signal : kEndingSignals) {
    struct sigaction old {};
    sigaction(signal, nullptr, &old);
    if (old.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = onEndingSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(signal, &action, nullptr);
  }
}

int caughtSignal() {
  return caught;
}

void checkInterrupted() {
  if (caught != 0) throw Interrupted();
}

void dieBySignal(int signal) {
  platform::endBySignal(signal);
}

}  // namespace site
