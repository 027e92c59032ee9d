// The one way a run ends early: a fatal condition writes its own message, then
// calls endRun(), which throws FatalExit. Only the program entry catches it; it
// closes every open file (closeAllFiles) and ends with exit status -1 (255).
// Lower layers never call exit() themselves.
#pragma once

#include <cstdio>
#include <exception>

namespace platform {

// Exit status of a run that ended on a fatal condition, as the shell sees -1.
constexpr int kFatalStatus = 255;

class FatalExit : public std::exception {
 public:
  const char* what() const noexcept override { return "fatal exit"; }
};

// Ends the run: the message has already been written by the caller.
[[noreturn]] void endRun();

// Writes the formatted message to the stream, then ends the run.
[[noreturn]] void fatal(std::FILE* stream, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

}  // namespace platform
