// Command-line options: the option scanner nextOption (single letters after "-",
// values joined or in the next argument) that fills the run's RunOptions
// (run/run_options.h), the usage text and the option summary.
//   readOptions(options, ...) (nextOption until -1, each letter applied)
//   -> printOptionSummary(options)
#pragma once

#include <cstddef>
#include <cstdint>

#include "run/run_options.h"

namespace driver {

constexpr const char* kOptionString = "f:r:s:n:S:C:R:M:L:m:p:dP:a:l:w:t:N:";
constexpr const char* kVersionText = "REV 2.01";
// Longest prefix whose page names fit 79 characters for every chart number.
constexpr size_t kMaxFilePrefix = 67;

// Scanner state, kept between calls of nextOption (one scanner for each reading).
struct OptionScanner {
  int16_t optionIndex = 1;
  int16_t letterIndex = 1;
  const char* optionArgument = nullptr;
  int16_t optionLetter = 0;
  int16_t reportErrors = 1;
};

// The next option letter, '?' for a bad letter or a missing value, -1 at the end.
int nextOption(OptionScanner& scanner, int argc, char* const argv[], const char* optionString);

// The usage text on its two streams, then the option summary.
void printUsage(const run::RunOptions& options, const char* programName);
// The eight summary lines on standard output, then one line for each of the options
// -a, -l, -w and -t that was given.
void printOptionSummary(const run::RunOptions& options);

// Scans every option into options (which hold the defaults first); a bad option, "-d" or a bad
// printer type ends the run (status -1) after its messages, as does a file prefix that is too long
// or a negative chart number in a whole-family run.
void readOptions(run::RunOptions& options, int argc, char* const argv[]);
// The checks of readOptions after the scan: a file prefix that is too long, a negative
// chart number in a whole-family run.
void checkRunOptions(const run::RunOptions& options);

}  // namespace driver
