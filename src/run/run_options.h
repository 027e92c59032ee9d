// The option values of one run (RunOptions), held in the run's context and read by
// every subsystem that makes pages. The option scanner in the driver fills them;
// nothing below the driver needs the scanner, only these values.
//   RunOptions() (the defaults) -> (the scanner sets the fields) -> read everywhere
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "printer/printer.h"

namespace run {

struct RunOptions {
  std::string filePrefix = "ped";
  // The first chart's people: 16-bit values as pedchart's options give them, a RIN of
  // any width from a program that runs the charts itself.
  int32_t startRin = 1;
  int32_t startSpouseRin = 0;
  // Chart numbers: 16-bit values as the options give them; the run keeps them in the
  // width of its chart numbers (run_state.h), so nextChart grows past 32767 only in
  // a whole-family run.
  int32_t startChart = 1;
  int32_t nextChart = 2;
  int16_t maxGenerations = 32767;
  int16_t showNotes = 0;
  int16_t showRin = 0;
  int16_t livingYears = 0;  // 1 or more: living people private, by a cutoff so many years ago
  int16_t wholeFamily = 0;  // non-zero: after the cascade, everyone not yet placed (-a)
  // Non-zero: note records that the notes of another person already printed are not
  // printed again; a line names him (-N).
  int16_t notesOnce = 0;
  // Given or not (an empty value is given):
  std::optional<std::string> personLinksFile;  // -l: "RIN<TAB>URL" lines, for every name drawn
  std::optional<std::string> whereaboutsFile;  // -w: every drawing, "RIN CHART POSITION KIND"
  std::optional<std::string> siteTitle;        // -t: the site's name in the chart pages
  printer::PrinterType printerType = printer::kEpson;
};

}  // namespace run
