// The chart pages of a run, one open at a time, each framed by "ped_hdr.txt" and
// "ped_tail.txt". A page is made once: a page name already made in this run ends the
// run ("Page %s was already written in this run. Aborting\n"), the earlier page left
// as it was. Under -t the header is read when the page is made but written only once
// the chart is composed, with the chart's title (its subject and number) and the
// site's title (chart/markup/page_titles.h); the tail gets the site's title too.
//   resetChartPages -> openChartPage(number) -> writeHeldHeader() after composing
//   -> (the chart into chartPage()) -> closeChartPage
#pragma once

#include <cstdint>

#include "platform/files/files.h"

namespace driver {

// Forgets the pages made by an earlier run in this process.
void resetChartPages();
// Makes the page of the chart number and copies the header into it (under -t: reads
// the header and holds it).
void openChartPage(int32_t chartNumber);
// Under -t, writes the held header with the titles of the composed chart; nothing
// otherwise.
void writeHeldHeader();
platform::OutFile& chartPage();
// Copies the tail into the page and closes it.
void closeChartPage();

// The name of a chart page: "%s_%3.3d.html" with the file prefix.
const char* chartPageName(int32_t chartNumber);

}  // namespace driver
