// The run in its order: options, the folder claimed (its lock, a database swap left
// unfinished), summary, first page, PAF files, work files, the first chart and every
// continuation chart, clean-up, and the index page.
#include "driver/driver.h"

#include <cstdio>
#include <string>

#include "chart/chart.h"
#include "chart/index_page.h"
#include "chart/name_index.h"
#include "chart/notes_pages.h"
#include "driver/options.h"
#include "family/family_relations.h"
#include "fsort/fsort.h"
#include "paf/database_swap.h"
#include "paf/paf_file.h"
#include "platform/fatal.h"
#include "platform/files.h"
#include "platform/folder_lock.h"
#include "platform/interrupts.h"
#include "privacy/living_people.h"
#include "run/run_options.h"
#include "run/run_state.h"
#include "textio/text_files.h"
#include "workfiles/continuations.h"
#include "workfiles/placements.h"

namespace driver {

namespace {

constexpr const char* kPageHeader = "ped_hdr.txt";
constexpr const char* kPageTail = "ped_tail.txt";

// A page goes to its file at its close, in one write, unless it outgrows this buffer.
constexpr size_t kPageBuffer = 1024 * 1024;
platform::OutFile currentPage;

// Creates the page of a chart (truncating an old one) and copies the header into it.
void openChartPage(int16_t chartNumber) {
  const char* name = chartPageName(chartNumber);
  if (!currentPage.open(name, "w", kPageBuffer)) {
    platform::fatal(stderr, "Unable to open output file %s. Aborting\n", name);
  }
  textio::copyFrameFile(kPageHeader, currentPage);
}

void closeChartPage() {
  textio::copyFrameFile(kPageTail, currentPage);
  currentPage.closeChecked();
}

// The first chart, then one chart for every entry of the queue in the order of
// appending, each on a page of its own.
void makeCharts() {
  chart::buildChart(currentPage, kGenerationsPerChart,
                    static_cast<uint16_t>(run::runOptions.startRin),
                    static_cast<uint16_t>(run::runOptions.startSpouseRin));
  workfiles::ContinuationEntry entry;
  while (workfiles::readContinuation(entry, static_cast<int16_t>(run::runState.chartsMade - 1)) !=
         0) {
    run::runState.currentChart = entry.chartNumber;
    run::runState.currentGeneration = entry.generation;
    closeChartPage();
    openChartPage(run::runState.currentChart);
    chart::buildChart(currentPage, kGenerationsPerChart, static_cast<uint16_t>(entry.subjectRin),
                      static_cast<uint16_t>(entry.spouseRin));
  }
}

// One run at a time in the current folder; a database replacement that ged2paf left
// unfinished is finished before anything is read.
void claimCurrentFolder() {
  if (platform::lockFolder(".") == platform::FolderLock::kHeldByAnother) {
    platform::fatal(stderr, "Another run is using this folder. Aborting\n");
  }
  std::string problem;
  switch (paf::finishDatabaseSwap(".", problem)) {
    case paf::SwapRecovery::kNoSwap: return;
    case paf::SwapRecovery::kFinished:
      std::fprintf(stderr,
                   "Finished the replacement of the database that ged2paf left unfinished.\n");
      return;
    case paf::SwapRecovery::kCannotFinish:
      platform::fatal(stderr,
                      "The database is half replaced and the replacement cannot be finished: "
                      "%s. Aborting\n",
                      problem.c_str());
  }
}

// The work files of the run are removed by their names if the run is interrupted,
// whether they are there at that moment or not; after a fatal error they stay.
class WorkFilesRemovedOnInterrupt {
 public:
  WorkFilesRemovedOnInterrupt() {
    const char* names[] = {workfiles::kContinuationFile, workfiles::kPlacementFile,
                           chart::kNotesWorkFile, chart::kIndexWorkFile, chart::kSortedIndexFile};
    for (int i = 0; i < kCount; ++i) removals_[i].hold(names[i]);
  }

 private:
  static constexpr int kCount = 5;
  platform::InterruptRemoval removals_[kCount];
};

// A work file that cannot be removed is passed over.
void removeWorkFiles() {
  workfiles::removeContinuationQueue();
  workfiles::removePlacementFile();
  chart::removeNotesWorkFile();
  chart::closeIndexWorkFile();
}

// The fatal path's write-out of the work files the run holds in memory: each one still
// held open gets what every write would have put into it, so the files left behind
// are those of a run that wrote straight to them. Files already removed are not
// made again. (Nothing else writes them on the way out.)
void writeOutHeldWorkFiles() {
  workfiles::writeOutContinuationQueue();
  workfiles::writeOutPlacementFile();
  chart::writeOutNotesWorkFile();
}

void run(int argc, char* argv[]) {
  resetOptions();
  paf::resetPafFiles();
  workfiles::resetContinuationQueue();
  fsort::resetSortModule();
  run::runState = run::RunState();
  readOptions(argc, argv);
  claimCurrentFolder();
  WorkFilesRemovedOnInterrupt workFiles;
  std::printf("Generating chart with options:\n");
  printOptionSummary();

  openChartPage(run::runOptions.startChart);
  for (int kind = 0; kind < paf::kPafFileCount; ++kind) paf::openPafFile(kind);
  paf::rin_max = paf::pafFileOfKind(paf::kIndividualFile)->rec_count;
  if (run::runOptions.livingYears > 0) {
    privacy::keepLivingPrivate(family::readFamilyRelations(), run::runOptions.livingYears);
  }

  workfiles::createContinuationQueue();
  workfiles::createPlacementFile();

  run::runState.currentChart = run::runOptions.startChart;
  run::runState.currentGeneration = 1;
  std::printf("\n");
  chart::openIndexWorkFile();

  makeCharts();

  std::printf("\n");
  closeChartPage();
  removeWorkFiles();
  chart::buildIndexPage();
}

}  // namespace

const char* chartPageName(int16_t chartNumber) {
  static char name[80];
  std::snprintf(name, sizeof name, "%s_%3.3d.html", run::runOptions.filePrefix.c_str(),
                chartNumber);
  return name;
}

int runPedchart(int argc, char* argv[]) {
  int status = 0;
  try {
    run(argc, argv);
  } catch (const platform::FatalExit&) {
    status = platform::kFatalStatus;
    writeOutHeldWorkFiles();
  }
  std::fflush(stdout);
  platform::closeAllFiles();
  platform::unlockFolder();
  return status;
}

}  // namespace driver
