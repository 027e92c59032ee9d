// The one way the work of ged2paf and of pedsite ends early: fail() writes
// "PROGRAM: MESSAGE" on the error stream, after what standard output holds, and
// throws Failure, which only the program's entry catches; what the run holds is let
// go as the stack unwinds (scratch folders, the folder lock, temporary files), and
// the program ends with kFailureStatus. report() writes a message in the same form
// and goes on. Each program names itself through a wrapper of its own.
//   command::fail("ged2paf", "cannot read %s: %s", name, why);
//   try { ... } catch (const command::Failure&) { return command::kFailureStatus; }
#pragma once

#include <cstdarg>
#include <exception>

namespace command {

class Failure : public std::exception {
 public:
  const char* what() const noexcept override { return "command failure"; }
};

// Exit status of bad usage or bad input.
constexpr int kFailureStatus = 1;

[[noreturn]] void fail(const char* program, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
void report(const char* program, const char* format, ...) __attribute__((format(printf, 2, 3)));
// report() with the arguments already gathered, for the programs' own wrappers.
void vreport(const char* program, const char* format, va_list args)
    __attribute__((format(printf, 2, 0)));

}  // namespace command
