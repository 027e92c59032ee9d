// The run-wide records (see run_options.h and run_state.h).
#include "run/run_options.h"
#include "run/run_state.h"

namespace run {

RunOptions runOptions;
RunState runState;

void resetRunOptions() {
  runOptions = RunOptions();
}

bool wideChartNumbers() {
  return runOptions.wholeFamily != 0;
}

int32_t keptInRunWidth(int64_t value) {
  if (wideChartNumbers()) return static_cast<int32_t>(value);
  return static_cast<int16_t>(static_cast<uint16_t>(value & 0xFFFF));
}

}  // namespace run
