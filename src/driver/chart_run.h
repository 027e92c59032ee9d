// A run of the chart engine inside another program, in a folder of its own: the
// charts, their notes pages and the index page of the run's options drawn from the
// context's family, every file of the run (pages, frame files, work files, the index
// work file) named relative to the context's folder, the sort's files in its sort
// folder, the progress lines on its console, the person links given in memory and
// the drawings kept in memory. Nothing of the run outlives it in the process; the
// frame files are read anew by every run. pedchart's own run (driver.h) draws its
// charts by the same steps (drawCharts).
//   ChartRun run(reader); run.context.options = ...; run.context.folder = descriptor;
//   run.context.console = ...; run.context.sortFolder = ...;
//   chart::takePersonLinks(run.context.links, text);
//   runChartsInFolder(run, relations) -> run.context.whereabouts.drawings
// A failure inside the run (its message written on the error stream, as pedchart
// writes it) reaches the caller as ChartRunFailed, after the run's files are closed
// and its work files removed; an exception thrown by context.betweenCharts (the
// caller's interruption, say) reaches the caller so too. The pages made stay.
#pragma once

#include <exception>

#include "chart/run_context.h"
#include "driver/chart_pages.h"
#include "family/family_reader.h"
#include "family/family_relations.h"

namespace driver {

// A run: the chart engine's context and the pages made.
struct ChartRun {
  ChartRun() = default;  // over the open PAF database
  explicit ChartRun(family::FamilyReader& reader) : context(reader) {}
  chart::RunContext context;
  ChartPages pages;
};

class ChartRunFailed : public std::exception {
 public:
  const char* what() const noexcept override { return "the charts could not be made"; }
};

// The living are already masked by the reader (options.livingYears is not looked
// at); a whole-family run (options.wholeFamily) needs the family's relations.
void runChartsInFolder(ChartRun& run, const family::FamilyRelations* relations);

// From the first page open on: the work files, the first chart and every one after
// it (relations given: a whole-family run), the work files removed, the index page.
void drawCharts(ChartRun& run, const family::FamilyRelations* relations);

// The work files closed and removed, on the way out of a failed run.
void discardWorkFiles(chart::RunContext& context);

}  // namespace driver
