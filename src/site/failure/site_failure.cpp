// pedsite's messages and its failure path (see site_failure.h).
#include "site/failure/site_failure.h"

#include <cstdarg>

namespace site {
namespace {

constexpr const char* kProgram = "pedsite";

}  // namespace

void fail(const char* format, ...) {
  va_list args;
  va_start(args, format);
  command::vreport(kProgram, format, args);
  va_end(args);
  throw SiteFailure();
}

void warn(const char* format, ...) {
  va_list args;
  va_start(args, format);
  command::vreport(kProgram, format, args);
  va_end(args);
}

}  // namespace site
