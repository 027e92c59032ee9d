// The run-wide records (see run_options.h and run_state.h).
#include "run/run_options.h"
#include "run/run_state.h"

namespace run {

RunOptions runOptions;
RunState runState;

void resetRunOptions() {
  runOptions = RunOptions();
}

}  // namespace run
