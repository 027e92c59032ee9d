// Run state, held for the whole run: the chart being made, the charts completed and
// the generation number of the chart being made. The driver sets the chart and the
// generation for every chart; the chart assembly counts the charts made.
// Chart numbers and counts are 16-bit in a plain run, where they wrap as they always
// have (32767 is followed by -32768); a whole-family run (-a) keeps them in 32 bits,
// so its page names are never wrapped. keptInRunWidth gives a value as the run keeps it.
//   context.state.currentChart ...; n = keptInRunWidth(context.options, n + 1)
#pragma once

#include <cstdint>

#include "run/run_options.h"

namespace run {

struct RunState {
  int32_t currentChart = 0;
  int32_t chartsMade = 0;
  int16_t currentGeneration = 0;
};

// True when the run keeps chart numbers in 32 bits (a whole-family run).
bool wideChartNumbers(const RunOptions& options);
// The value as the run keeps a chart number or a count: its low 16 bits, signed, in
// a plain run; unchanged in a whole-family run.
int32_t keptInRunWidth(const RunOptions& options, int64_t value);

}  // namespace run
