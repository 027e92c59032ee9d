// Messages of ged2paf and pedsite and their failure path (see failure.h).
#include "command/failure.h"

#include <cstdio>

namespace command {

void vreport(const char* program, const char* format, va_list args) {
  std::fflush(stdout);  // what was said before comes first
  std::fprintf(stderr, "%s: ", program);
  std::vfprintf(stderr, format, args);
  std::fputc('\n', stderr);
}

void report(const char* program, const char* format, ...) {
  va_list args;
  va_start(args, format);
  vreport(program, format, args);
  va_end(args);
}

void fail(const char* program, const char* format, ...) {
  va_list args;
  va_start(args, format);
  vreport(program, format, args);
  va_end(args);
  throw Failure();
}

}  // namespace command
