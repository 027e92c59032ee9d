// The run driver: carries one run from the options to the index page.
//   runPedchart(argc, argv) -> exit status (0, or 255 after a fatal condition)
// The run-wide records it keeps (options, run state) are in run/.
#pragma once

#include <cstdint>

namespace driver {

// Number of generations on one chart: fifteen positions.
constexpr int kGenerationsPerChart = 4;

// One whole run in this process. Every fatal condition ends up here: the open files
// are closed and the result is 255 (exit status -1).
int runPedchart(int argc, char* argv[]);

// The name of a chart page: "%s_%3.3d.html" with the file prefix.
const char* chartPageName(int32_t chartNumber);

}  // namespace driver
