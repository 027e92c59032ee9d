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
#include "run/run_options.h"
#include "run/run_state.h"
#include "textio/text_files.h"

namespace driver {
namespace {

constexpr const char* kPageHeader = "ped_hdr.txt";
constexpr const char* kPageTail = "ped_tail.txt";

// A page goes to its file at its close, in one write, unless it outgrows this buffer.
constexpr size_t kPageBuffer = 1024 * 1024;
platform::OutFile currentPage;

// The chart numbers of the pages made in this run, from -32768 on.
constexpr int64_t kLowestNumber = -32768;
std::vector<bool> madePages;

std::string heldHeader;  // under -t, the header of the page open now

// True the first time a chart number is given.
bool firstMade(int32_t chartNumber) {
  int64_t at = int64_t{chartNumber} - kLowestNumber;
  if (at < 0) return true;  // never: chart numbers do not go below -32768
  auto place = static_cast<size_t>(at);
  if (place >= madePages.size()) madePages.resize(place + 1 + place / 2);
  if (madePages[place]) return false;
  madePages[place] = true;
  return true;
}

}  // namespace

void resetChartPages() {
  madePages.assign(65536, false);
  heldHeader.clear();
}

void openChartPage(int32_t chartNumber) {
  const char* name = chartPageName(chartNumber);
  if (!firstMade(chartNumber)) {
    platform::fatal(stderr, "Page %s was already written in this run. Aborting\n", name);
  }
  if (!currentPage.open(name, "w", kPageBuffer)) {
    platform::fatal(stderr, "Unable to open output file %s. Aborting\n", name);
  }
  if (run::runOptions.siteTitle) {
    heldHeader = textio::frameText(kPageHeader);
  } else {
    textio::copyFrameFile(kPageHeader, currentPage);
  }
}

void writeHeldHeader() {
  const std::optional<std::string>& siteTitle = run::runOptions.siteTitle;
  if (!siteTitle) return;
  std::string subject;
  chart::appendPageText(subject, chart::subjectName());
  std::string title = chart::chartTitle(subject, run::runState.currentChart, *siteTitle);
  currentPage.write(chart::withSiteTitle(heldHeader, &title, *siteTitle));
  heldHeader.clear();
}

platform::OutFile& chartPage() {
  return currentPage;
}

void closeChartPage() {
  if (run::runOptions.siteTitle) {
    chart::writeTitledFrame(kPageTail, nullptr, currentPage);
  } else {
    textio::copyFrameFile(kPageTail, currentPage);
  }
  currentPage.closeChecked();
}

const char* chartPageName(int32_t chartNumber) {
  static char name[80];
  std::snprintf(name, sizeof name, "%s_%3.3d.html", run::runOptions.filePrefix.c_str(),
                chartNumber);
  return name;
}

}  // namespace driver
