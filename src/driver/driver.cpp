// The run in its order: options, the folder claimed (its lock, a database swap left
// unfinished), summary, the files the options name, first page, PAF files, family
// relations (for privacy and a whole-family run), work files, the first chart and
// every continuation chart (in a whole-family run then every subject not yet placed,
// with his cascade), clean-up, and the index page.
#include "driver/driver.h"

#include <cstdio>
#include <optional>
#include <string>

#include "chart/chart.h"
#include "chart/index/index_page.h"
#include "chart/index/name_index.h"
#include "chart/markup/person_links.h"
#include "chart/notes_pages.h"
#include "chart/whereabouts.h"
#include "driver/chart_pages.h"
#include "driver/options.h"
#include "driver/run_files.h"
#include "family/family_relations.h"
#include "family/whole_family_order.h"
#include "fsort/fsort.h"
#include "paf/database_swap.h"
#include "paf/paf_file.h"
#include "platform/ending/fatal.h"
#include "platform/ending/interrupts.h"
#include "platform/files/files.h"
#include "platform/files/folder_lock.h"
#include "privacy/living_people.h"
#include "run/run_options.h"
#include "run/run_state.h"
#include "textio/text_files.h"
#include "workfiles/continuations.h"
#include "workfiles/placements.h"

namespace driver {

namespace {

// The chart composed and written into the page open now (under -t after its header).
void composeAndWrite(uint16_t subjectRin, uint16_t spouseRin) {
  chart::composeChart(kGenerationsPerChart, subjectRin, spouseRin);
  writeHeldHeader();
  chart::writeChart(chartPage());
}

// One chart on a page of its own, after the page of the chart before.
void makeChart(int32_t chartNumber, int16_t generation, uint16_t subjectRin, uint16_t spouseRin) {
  run::runState.currentChart = chartNumber;
  run::runState.currentGeneration = generation;
  closeChartPage();
  openChartPage(chartNumber);
  composeAndWrite(subjectRin, spouseRin);
}

// One chart for every entry of the queue not yet taken, in the order of appending.
// The entries taken are counted in the run's width: in a plain run the count is
// chartsMade - 1, the index the queue has always been read by.
void makeQueuedCharts(int32_t& entriesTaken) {
  workfiles::ContinuationEntry entry;
  while (workfiles::readContinuation(entry, entriesTaken) != 0) {
    entriesTaken = run::keptInRunWidth(int64_t{entriesTaken} + 1);
    makeChart(entry.chartNumber, entry.generation, static_cast<uint16_t>(entry.subjectRin),
              static_cast<uint16_t>(entry.spouseRin));
  }
}

bool isPlaced(uint16_t rin) {
  workfiles::RinPlacement placement;
  workfiles::readPlacement(placement, rin);
  return placement.placed != 0;
}

// The first chart and its cascade; in a whole-family run (relations given) then the
// next subject on a chart of the next number, with his cascade, until everyone is
// placed.
void makeCharts(const family::FamilyRelations* relations) {
  composeAndWrite(static_cast<uint16_t>(run::runOptions.startRin),
                  static_cast<uint16_t>(run::runOptions.startSpouseRin));
  int32_t entriesTaken = 0;
  makeQueuedCharts(entriesTaken);
  if (relations == nullptr) return;
  family::WholeFamilyOrder order(*relations);
  for (uint16_t subject; (subject = order.next(isPlaced)) != 0;) {
    int32_t chartNumber = run::runOptions.nextChart;
    run::runOptions.nextChart = run::keptInRunWidth(int64_t{chartNumber} + 1);
    makeChart(chartNumber, 1, subject, 0);
    makeQueuedCharts(entriesTaken);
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

// The files the options name: the person links read whole, and the file of where
// everyone stands checked, before the first page is made.
void prepareNamedFiles() {
  const run::RunOptions& o = run::runOptions;
  if (o.personLinksFile) chart::loadPersonLinks(*o.personLinksFile);
  if (o.whereaboutsFile && isFileOfTheRun(*o.whereaboutsFile)) {
    platform::fatal(stderr, "The file %s of -w is one of the files of the run. Aborting\n",
                    o.whereaboutsFile->c_str());
  }
}

workfiles::ChartNumberWidth workFileWidth() {
  return run::wideChartNumbers() ? workfiles::ChartNumberWidth::k32
                                 : workfiles::ChartNumberWidth::k16;
}

void run(int argc, char* argv[]) {
  resetOptions();
  paf::resetPafFiles();
  workfiles::resetContinuationQueue();
  fsort::resetSortModule();
  chart::resetPersonLinks();
  resetChartPages();
  textio::forgetFrameFiles();
  run::runState = run::RunState();
  readOptions(argc, argv);
  claimCurrentFolder();
  WorkFilesRemovedOnInterrupt workFiles;
  std::printf("Generating chart with options:\n");
  printOptionSummary();
  prepareNamedFiles();

  const run::RunOptions& o = run::runOptions;
  openChartPage(o.startChart);
  if (o.whereaboutsFile) chart::openWhereabouts(*o.whereaboutsFile);
  for (int kind = 0; kind < paf::kPafFileCount; ++kind) paf::openPafFile(kind);
  paf::rin_max = paf::pafFileOfKind(paf::kIndividualFile)->rec_count;
  // One silent pass serves privacy and the order of a whole-family run alike.
  std::optional<family::FamilyRelations> relations;
  if (o.livingYears > 0 || o.wholeFamily != 0) relations = family::readFamilyRelations();
  if (o.livingYears > 0) privacy::keepLivingPrivate(*relations, o.livingYears);
  if (o.wholeFamily == 0) relations.reset();

  workfiles::createContinuationQueue(workFileWidth());
  workfiles::createPlacementFile(workFileWidth());

  run::runState.currentChart = o.startChart;
  run::runState.currentGeneration = 1;
  std::printf("\n");
  chart::openIndexWorkFile();

  makeCharts(relations ? &*relations : nullptr);

  std::printf("\n");
  closeChartPage();
  chart::closeWhereabouts();
  removeWorkFiles();
  chart::buildIndexPage();
}

}  // namespace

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
