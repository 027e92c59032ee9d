// The chart pages of a run, one open at a time, each framed by "ped_hdr.txt" and
// "ped_tail.txt". A page is made once: a page name already made in this run ends the
// run ("Page %s was already written in this run. Aborting\n"), the earlier page left
// as it was. Under -t the header is read when the page is made but written only once
// the chart is composed, with the chart's title (its subject and number) and the
// site's title (chart/markup/page_titles.h); the tail gets the site's title too.
// The pages belong to the run (ChartPages, beside its context).
//   openChartPage(pages, context, number) -> writeHeldHeader after composing
//   -> (the chart into pages.page) -> closeChartPage
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "chart/run_context.h"
#include "platform/files/files.h"

namespace driver {

struct ChartPages {
  platform::OutFile page;  // the page open now
  // The chart numbers of the pages made in this run, from -32768 on.
  std::vector<bool> made = std::vector<bool>(65536, false);
  std::string heldHeader;  // under -t, the header of the page open now
};

// Makes the page of the chart number and copies the header into it (under -t: reads
// the header and holds it).
void openChartPage(ChartPages& pages, const chart::RunContext& context, int32_t chartNumber);
// Under -t, writes the held header with the titles of the composed chart; nothing
// otherwise.
void writeHeldHeader(ChartPages& pages, const chart::RunContext& context);
// Copies the tail into the page and closes it.
void closeChartPage(ChartPages& pages, const chart::RunContext& context);

// The name of a chart page: "%s_%3.3d.html" with the file prefix.
std::string chartPageName(const run::RunOptions& options, int32_t chartNumber);

}  // namespace driver
