// Run state, held for the whole run: the chart being made, the charts completed and
// the generation number of the chart being made. The driver sets the chart and the
// generation for every chart; the chart assembly counts the charts made.
#pragma once

#include <cstdint>

namespace run {

struct RunState {
  int16_t currentChart = 0;
  int16_t chartsMade = 0;
  int16_t currentGeneration = 0;
};
extern RunState runState;

}  // namespace run
