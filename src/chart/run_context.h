// The run of the chart engine in one object: the family it reads (family_reader.h),
// the options and state of the run, the chart being composed and the work files the
// cascade keeps. The driver makes one for every run and passes it down to everything
// that makes the run's charts; nothing of a run lives outside it here, so two runs
// can live in one process, one after the other or interleaved (each then in its own
// folder, as the files are named there). The work files hold RINs in 16 bits while
// the reader's highest RIN is at most 65,535, in 32 beyond (rinWidth).
// The run's files are named relative to its folder (a descriptor; pedchart's is the
// current folder), its console lines go to its console (pedchart's is standard
// output), and the sort puts its files in the sort's folder (empty: where TMP says).
//   RunContext context(reader) (or RunContext context: the open PAF database)
//   -> (options read into context.options) -> the work files made
//   -> composeChart / writeChart(context, ...) per chart -> the work files removed
#pragma once

#include <fcntl.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "chart/chart_page.h"
#include "chart/markup/person_links.h"
#include "chart/notes_pages.h"
#include "chart/whereabouts.h"
#include "family/family_reader.h"
#include "family/paf_family_reader.h"
#include "platform/files/files.h"
#include "run/run_options.h"
#include "run/run_state.h"
#include "workfiles/continuations.h"
#include "workfiles/placements.h"

namespace chart {

struct RunContext {
  // The run reads the open PAF database.
  RunContext() : ownReader(std::make_unique<family::PafFamilyReader>()), family(*ownReader) {}
  // The run reads the family through the reader, which outlives it.
  explicit RunContext(family::FamilyReader& reader) : family(reader) {}
  RunContext(const RunContext&) = delete;
  RunContext& operator=(const RunContext&) = delete;

  std::unique_ptr<family::FamilyReader> ownReader;  // when the context made its reader
  family::FamilyReader& family;
  run::RunOptions options;
  run::RunState state;
  ChartDrawing drawing;
  workfiles::ContinuationQueue continuations;
  workfiles::PlacementFile placements;
  NotesWorkFile notes;
  platform::OutFile indexFile;  // the index work file (index/name_index.h)
  Whereabouts whereabouts;
  PersonLinks links;
  NoteOwners noteOwners;        // with -N: who printed each note record first
  int folder = AT_FDCWD;        // the folder the run's files are in, held open by the caller
  std::FILE* console = stdout;  // the progress lines of the charts, "Sorting index file"
  std::string sortFolder;       // the sort's temporary folder; empty: as TMP says
  std::function<void()> betweenCharts;  // when set, called before every chart but the first

  // A chart number or count as the run keeps it (run/run_state.h).
  int32_t keptInRunWidth(int64_t value) const { return run::keptInRunWidth(options, value); }
  workfiles::ChartNumberWidth workFileWidth() const {
    return run::wideChartNumbers(options) ? workfiles::ChartNumberWidth::k32
                                          : workfiles::ChartNumberWidth::k16;
  }
  workfiles::RinWidth rinWidth() const { return workfiles::rinWidthFor(family.highestRin()); }
};

}  // namespace chart
