// Command-line options: the option scanner nextOption (single letters after "-",
// values joined or in the next argument) that fills the run's RunOptions
// (run/run_options.h), the usage text and the option summary.
//   resetOptions -> nextOption (until -1) -> applyOption per letter -> printOptionSummary
#pragma once

#include <cstddef>
#include <cstdint>

#include "run/run_options.h"

namespace driver {

constexpr const char* kOptionString = "f:r:s:n:S:C:R:M:L:m:p:dP:a:l:w:t:";
constexpr const char* kVersionText = "REV 2.01";
// Longest prefix whose page names fit 79 characters for every chart number.
constexpr size_t kMaxFilePrefix = 67;

// Scanner state, kept between calls of nextOption.
struct OptionScanner {
  int16_t optionIndex = 1;
  int16_t letterIndex = 1;
  const char* optionArgument = nullptr;
  int16_t optionLetter = 0;
  int16_t reportErrors = 1;
};
extern OptionScanner optionScanner;

// Defaults for the options and a fresh scanner, for a new run in this process.
void resetOptions();

// The next option letter, '?' for a bad letter or a missing value, -1 at the end.
int nextOption(int argc, char* const argv[], const char* optionString);

// The usage text on its two streams, then the option summary.
void printUsage(const char* programName);
// The eight summary lines on standard output, then one line for each of the options
// -a, -l, -w and -t that was given.
void printOptionSummary();

// Scans every option into runOptions; a bad option, "-d" or a bad printer type ends
// the run (status -1) after its messages, as does a file prefix that is too long or a
// negative chart number in a whole-family run.
void readOptions(int argc, char* const argv[]);

}  // namespace driver
