// The option values of one run (RunOptions), read by every subsystem that makes
// pages. The option scanner in the driver fills them; nothing below the driver needs
// the scanner, only these values.
//   resetRunOptions -> (the scanner sets the fields) -> runOptions read everywhere
#pragma once

#include <cstdint>
#include <string>

#include "printer/printer.h"

namespace run {

struct RunOptions {
  std::string filePrefix = "ped";
  int16_t startRin = 1;
  int16_t startSpouseRin = 0;
  int16_t startChart = 1;
  int16_t nextChart = 2;
  int16_t maxGenerations = 32767;
  int16_t showNotes = 0;
  int16_t showRin = 0;
  int16_t livingYears = 0;  // 1 or more: living people private, by a cutoff so many years ago
  printer::PrinterType printerType = printer::kEpson;
};

// The option values of the run.
extern RunOptions runOptions;

// The defaults, for a new run in this process.
void resetRunOptions();

}  // namespace run
