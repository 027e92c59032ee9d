// The run in its order: options and summary, first page, PAF files, work files,
// the first chart and every continuation chart, clean-up, and the index page.
#include "driver/driver.h"

#include <cstdio>

#include "driver/options.h"
#include "driver/text_files.h"
#include "platform/fatal.h"
#include "platform/files.h"

namespace driver {

RunState runState;

namespace {

constexpr const char* kPageHeader = "ped_hdr.txt";
constexpr const char* kPageTail = "ped_tail.txt";

platform::OutFile currentPage;

// Creates the page of a chart (truncating an old one) and copies the header into it.
void openChartPage(int16_t chartNumber) {
  const char* name = chartPageName(chartNumber);
  if (!currentPage.open(name, "w")) {
    platform::fatal(stderr, "Unable to open output file %s. Aborting\n", name);
  }
  copyTextFile(kPageHeader, currentPage);
}

void closeChartPage() {
  copyTextFile(kPageTail, currentPage);
  currentPage.closeChecked();
}

void run(int argc, char* argv[]) {
  resetOptions();
  runState = RunState();
  readOptions(argc, argv);
  std::printf("Generating chart with options:\n");
  printOptionSummary();

  openChartPage(runOptions.startChart);

  runState.currentChart = runOptions.startChart;
  runState.currentGeneration = 1;
  std::printf("\n");

  std::printf("\n");
  closeChartPage();
}

}  // namespace

const char* chartPageName(int16_t chartNumber) {
  static char name[80];
  std::snprintf(name, sizeof name, "%s_%3.3d.html", runOptions.filePrefix.c_str(), chartNumber);
  return name;
}

int runPedchart(int argc, char* argv[]) {
  int status = 0;
  try {
    run(argc, argv);
  } catch (const platform::FatalExit&) {
    status = platform::kFatalStatus;
  }
  std::fflush(stdout);
  platform::closeAllFiles();
  return status;
}

}  // namespace driver
