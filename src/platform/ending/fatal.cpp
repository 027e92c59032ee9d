// The fatal-exit path shared by every module (see fatal.h).
#include "platform/ending/fatal.h"

#include <cstdarg>
#include <cstdio>

namespace platform {

void endRun() {
  throw FatalExit();
}

void fatal(std::FILE* stream, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vfprintf(stream, format, args);
  va_end(args);
  std::fflush(stream);
  endRun();
}

}  // namespace platform
