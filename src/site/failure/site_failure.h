// pedsite's messages and its way to end early, the failure path of command/failure.h
// in pedsite's name: fail() writes "pedsite: MESSAGE" on the error stream and throws
// SiteFailure, which only the entry (runPedsite) catches; the scratch folders are
// removed as the stack unwinds and the program ends with status 1. warn() writes a
// message in the same form and goes on.
//   fail("%s: no such file", name);  warn("...");
#pragma once

#include "command/failure.h"

namespace site {

using SiteFailure = command::Failure;

// Exit status of bad usage or bad input.
constexpr int kFailureStatus = command::kFailureStatus;

[[noreturn]] void fail(const char* format, ...) __attribute__((format(printf, 1, 2)));
void warn(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace site
