// Messages of pedsite and its failure path (see site_failure.h).
#include "site/failure/site_failure.h"

#include <cstdarg>
#include <cstdio>

namespace site {
namespace {

void vreport(const char* format, va_list args) {
  std::fflush(stdout);  // what was said before comes first
  std::fputs("pedsite: ", stderr);
  std::vfprintf(stderr, format, args);
  std::fputc('\n', stderr);
}

}  // namespace

void fail(const char* format, ...) {
  va_list args;
  va_start(args, format);
  vreport(format, args);
  va_end(args);
  throw SiteFailure();
}

void warn(const char* format, ...) {
  va_list args;
  va_start(args, format);
  vreport(format, args);
  va_end(args);
}

}  // namespace site
