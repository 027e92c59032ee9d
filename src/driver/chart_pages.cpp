// The chart pages of a run (see chart_pages.h): the numbers of the pages made so far
// in a table of bits, and the page open now.
#include "driver/chart_pages.h"

#include <cstdio>
#include <string>
#include <vector>

#include "chart/chart_page.h"
#include "chart/markup/page_text.h"
#include "chart/markup/page_titles.h"
#include "platform/ending/fatal.h"
#include "textio/text_files.h"

namespace driver {
namespace {

constexpr const char* kPageHeader = "ped_hdr.txt";
constexpr const char* kPageTail = "ped_tail.txt";

// A page goes to its file at its close, in one write, unless it outgrows this buffer.
constexpr size_t kPageBuffer = 1024 * 1024;
constexpr int64_t kLowestNumber = -32768;

// True the first time a chart number is given.
bool firstMade(std::vector<bool>& madePages, int32_t chartNumber) {
  int64_t at = int64_t{chartNumber} - kLowestNumber;
  if (at < 0) return true;  // never: chart numbers do not go below -32768
  auto place = static_cast<size_t>(at);
  if (place >= madePages.size()) madePages.resize(place + 1 + place / 2);
  if (madePages[place]) return false;
  madePages[place] = true;
  return true;
}

}  // namespace

void openChartPage(ChartPages& pages, const chart::RunContext& context, int32_t chartNumber) {
  std::string name = chartPageName(context.options, chartNumber);
  if (!firstMade(pages.made, chartNumber)) {
    platform::fatal(stderr, "Page %s was already written in this run. Aborting\n", name.c_str());
  }
  if (!pages.page.open(name, "w", kPageBuffer)) {
    platform::fatal(stderr, "Unable to open output file %s. Aborting\n", name.c_str());
  }
  if (context.options.siteTitle) {
    pages.heldHeader = textio::frameText(kPageHeader);
  } else {
    textio::copyFrameFile(kPageHeader, pages.page);
  }
}

void writeHeldHeader(ChartPages& pages, const chart::RunContext& context) {
  const std::optional<std::string>& siteTitle = context.options.siteTitle;
  if (!siteTitle) return;
  std::string subject;
  chart::appendPageText(context.family.textForm(), subject, chart::subjectName(context));
  std::string title = chart::chartTitle(subject, context.state.currentChart, *siteTitle);
  pages.page.write(chart::withSiteTitle(pages.heldHeader, &title, *siteTitle));
  pages.heldHeader.clear();
}

void closeChartPage(ChartPages& pages, const chart::RunContext& context) {
  if (context.options.siteTitle) {
    chart::writeTitledFrame(kPageTail, nullptr, *context.options.siteTitle, pages.page);
  } else {
    textio::copyFrameFile(kPageTail, pages.page);
  }
  pages.page.closeChecked();
}

std::string chartPageName(const run::RunOptions& options, int32_t chartNumber) {
  char name[80];
  std::snprintf(name, sizeof name, "%s_%3.3d.html", options.filePrefix.c_str(), chartNumber);
  return name;
}

}  // namespace driver
