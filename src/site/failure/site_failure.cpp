// pedsite's messages and its failure path (see site_failure.h).
#include "site/failure/site_failure.h"

#include <cstdarg>
#include <cstdio>

namespace site {
namespace {

// Sends the messages of fail and warn through report, which writes them out or appends them to the
// text that this thread's innermost HeldMessages has set; fail then throws.
constexpr const char* kProgram = "pedsite";

// The text of this thread's innermost HeldMessages; nullptr: the error stream.
thread_local std::string* heldText = nullptr;

void report(const char* format, va_list args) {
  if (heldText == nullptr) {
    command::vreport(kProgram, format, args);
    return;
  }
  // The first pass only measures, on a copy, since a va_list cannot be read twice; the second
  // fills message.
  va_list again;
  va_copy(again, args);
  int length = std::vsnprintf(nullptr, 0, format, again);
  va_end(again);
  std::string message(length > 0 ? static_cast<size_t>(length) : 0, '\0');
  if (length > 0) std::vsnprintf(message.data(), message.size() + 1, format, args);
  heldText->append(kProgram).append(": ").append(message).push_back('\n');
}

}  // namespace

void fail(const char* format, ...) {
  va_list args;
  va_start(args, format);
  report(format, args);
  va_end(args);
  throw SiteFailure();
}

void warn(const char* format, ...) {
  va_list args;
  va_start(args, format);
  report(format, args);
  va_end(args);
}

HeldMessages::HeldMessages(std::string& text) : before_(heldText) {
  heldText = &text;
}

// Going back to before_ lets nested holds end in reverse order.
HeldMessages::~HeldMessages() {
  heldText = before_;
}

}  // namespace site
