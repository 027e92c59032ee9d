// pedsite's messages and its way to end early, the failure path of command/failure.h
// in pedsite's name: fail() writes "pedsite: MESSAGE" on the error stream and throws
// SiteFailure, which only the entry (runPedsite) catches; the scratch folders are
// removed as the stack unwinds and the program ends with status 1. warn() writes a
// message in the same form and goes on. While a HeldMessages lives on a thread, the
// messages of that thread are kept in its text instead, for the owner to write or
// drop (work on a thread beside another whose failure is the one to tell).
//   fail("%s: no such file", name);  warn("...");
//   { HeldMessages hold(text); ... }  ... std::fputs(text.c_str(), stderr);
#pragma once

#include <string>

#include "command/failure.h"

namespace site {

using SiteFailure = command::Failure;

// Exit status of bad usage or bad input.
constexpr int kFailureStatus = command::kFailureStatus;

[[noreturn]] void fail(const char* format, ...) __attribute__((format(printf, 1, 2)));
void warn(const char* format, ...) __attribute__((format(printf, 1, 2)));

class HeldMessages {
 public:
  // The messages go to the end of text, each as it would have been written.
  explicit HeldMessages(std::string& text);
  ~HeldMessages();
  HeldMessages(const HeldMessages&) = delete;
  HeldMessages& operator=(const HeldMessages&) = delete;

 private:
  std::string* before_;  // the text of a HeldMessages around this one
};

}  // namespace site
