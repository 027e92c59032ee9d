// The width a run keeps its chart numbers in (see run_state.h).
#include "run/run_options.h"
#include "run/run_state.h"

namespace run {

bool wideChartNumbers(const RunOptions& options) {
  return options.wholeFamily != 0;
}

int32_t keptInRunWidth(const RunOptions& options, int64_t value) {
  if (wideChartNumbers(options)) return static_cast<int32_t>(value);
  return static_cast<int16_t>(static_cast<uint16_t>(value & 0xFFFF));
}

}  // namespace run
