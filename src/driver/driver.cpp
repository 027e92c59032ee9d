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
#include "driver/chart_run.h"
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
void composeAndWrite(ChartRun& run, uint32_t subjectRin, uint32_t spouseRin) {
  chart::composeChart(run.context, kGenerationsPerChart, subjectRin, spouseRin);
  writeHeldHeader(run.pages, run.context);
  chart::writeChart(run.context, run.pages.page);
}

// One chart on a page of its own, after the page of the chart before.
void makeChart(ChartRun& run, int32_t chartNumber, int16_t generation, uint32_t subjectRin,
               uint32_t spouseRin) {
  if (run.context.betweenCharts) run.context.betweenCharts();
  run.context.state.currentChart = chartNumber;
  run.context.state.currentGeneration = generation;
  closeChartPage(run.pages, run.context);
  openChartPage(run.pages, run.context, chartNumber);
  composeAndWrite(run, subjectRin, spouseRin);
}

// One chart for every entry of the queue not yet taken, in the order of appending.
// The entries taken are counted in the run's width: in a plain run the count is
// chartsMade - 1, the index the queue has always been read by.
void makeQueuedCharts(ChartRun& run, int32_t& entriesTaken) {
  workfiles::ContinuationEntry entry;
  while (run.context.continuations.read(entry, entriesTaken) != 0) {
    entriesTaken = run.context.keptInRunWidth(int64_t{entriesTaken} + 1);
    workfiles::ContinuationQueue& queue = run.context.continuations;
    makeChart(run, entry.chartNumber, entry.generation, queue.rinOf(entry.subjectRin),
              queue.rinOf(entry.spouseRin));
  }
}

// The first chart and its cascade; in a whole-family run (relations given) then the
// next subject on a chart of the next number, with his cascade, until everyone is
// placed.
void makeCharts(ChartRun& run, const family::FamilyRelations* relations) {
  run::RunOptions& options = run.context.options;
  composeAndWrite(run, static_cast<uint16_t>(options.startRin),
                  static_cast<uint16_t>(options.startSpouseRin));
  int32_t entriesTaken = 0;
  makeQueuedCharts(run, entriesTaken);
  if (relations == nullptr) return;
  family::WholeFamilyOrder order(*relations);
  auto isPlaced = [&run](uint32_t rin) {
    workfiles::RinPlacement placement;
    run.context.placements.read(placement, rin);
    return placement.placed != 0;
  };
  for (uint32_t subject; (subject = order.next(isPlaced)) != 0;) {
    int32_t chartNumber = options.nextChart;
    options.nextChart = run.context.keptInRunWidth(int64_t{chartNumber} + 1);
    makeChart(run, chartNumber, 1, subject, 0);
    makeQueuedCharts(run, entriesTaken);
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
void removeWorkFiles(chart::RunContext& context) {
  context.continuations.remove();
  context.placements.remove();
  chart::removeNotesWorkFile(context.notes);
  chart::closeIndexWorkFile(context.indexFile);
}

// The fatal path's write-out of the work files the run holds in memory: each one still
// held open gets what every write would have put into it, so the files left behind
// are those of a run that wrote straight to them. Files already removed are not
// made again. (Nothing else writes them on the way out.)
void writeOutHeldWorkFiles(chart::RunContext& context) {
  context.continuations.writeOut();
  context.placements.writeOut();
  chart::writeOutNotesWorkFile(context.notes);
}

// The files the options name: the person links read whole, and the file of where
// everyone stands checked, before the first page is made.
void prepareNamedFiles(chart::RunContext& context) {
  const run::RunOptions& o = context.options;
  if (o.personLinksFile) {
    chart::loadPersonLinks(context.links, *o.personLinksFile, context.family.highestRin());
  }
  if (o.whereaboutsFile && isFileOfTheRun(o, *o.whereaboutsFile)) {
    platform::fatal(stderr, "The file %s of -w is one of the files of the run. Aborting\n",
                    o.whereaboutsFile->c_str());
  }
}

void runCharts(ChartRun& run, int argc, char* argv[]) {
  chart::RunContext& context = run.context;
  paf::resetPafFiles();
  fsort::resetSortModule();
  textio::forgetFrameFiles();
  readOptions(context.options, argc, argv);
  claimCurrentFolder();
  WorkFilesRemovedOnInterrupt workFiles;
  std::printf("Generating chart with options:\n");
  printOptionSummary(context.options);
  prepareNamedFiles(context);

  const run::RunOptions& o = context.options;
  openChartPage(run.pages, context, o.startChart);
  if (o.whereaboutsFile) chart::openWhereabouts(context.whereabouts, *o.whereaboutsFile);
  // The reader of the run reads the files of the table from here on.
  for (int kind = 0; kind < paf::kPafFileCount; ++kind) paf::openPafFile(kind);
  uint32_t highestRin = context.family.highestRin();
  // One silent pass serves privacy and the order of a whole-family run alike.
  std::optional<family::FamilyRelations> relations;
  if (o.livingYears > 0 || o.wholeFamily != 0) {
    relations = family::readFamilyRelations(highestRin);
  }
  if (o.livingYears > 0) privacy::keepLivingPrivate(context.family, *relations, o.livingYears);
  if (o.wholeFamily == 0) relations.reset();

  drawCharts(run, relations ? &*relations : nullptr);
}

}  // namespace

void drawCharts(ChartRun& run, const family::FamilyRelations* relations) {
  chart::RunContext& context = run.context;
  const run::RunOptions& o = context.options;
  context.continuations.create(context.workFileWidth(), context.rinWidth());
  context.placements.create(context.family.highestRin(), context.workFileWidth());

  context.state.currentChart = o.startChart;
  context.state.currentGeneration = 1;
  std::fputc('\n', context.console);
  chart::openIndexWorkFile(context.indexFile);

  makeCharts(run, relations);

  std::fputc('\n', context.console);
  closeChartPage(run.pages, context);
  chart::closeWhereabouts(context.whereabouts);
  removeWorkFiles(context);
  chart::buildIndexPage(context.options, context.console, context.sortFolder);
}

void discardWorkFiles(chart::RunContext& context) {
  context.continuations.remove();
  context.placements.remove();
  chart::removeNotesWorkFile(context.notes);
  context.indexFile.close();
  chart::removeIndexWorkFile();
  platform::removeFile(chart::kSortedIndexFile);
}

int runPedchart(int argc, char* argv[]) {
  int status = 0;
  ChartRun run;
  try {
    runCharts(run, argc, argv);
  } catch (const platform::FatalExit&) {
    status = platform::kFatalStatus;
    writeOutHeldWorkFiles(run.context);
  }
  std::fflush(stdout);
  platform::closeAllFiles();
  platform::unlockFolder();
  return status;
}

}  // namespace driver
