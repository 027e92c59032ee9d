// A chart run inside another program (see chart_run.h).
#include "driver/chart_run.h"

#include <stdexcept>

#include "chart/whereabouts.h"
#include "driver/options.h"
#include "fsort/fsort.h"
#include "platform/ending/fatal.h"
#include "platform/files/files_folder.h"
#include "textio/text_files.h"

namespace driver {
namespace {

// The frame files of a run are its folder's: none is kept from a run before or for one
// after.
class FreshFrameFiles {
 public:
  FreshFrameFiles() { textio::forgetFrameFiles(); }
  ~FreshFrameFiles() { textio::forgetFrameFiles(); }
  FreshFrameFiles(const FreshFrameFiles&) = delete;
  FreshFrameFiles& operator=(const FreshFrameFiles&) = delete;
};

void closeRunFiles(ChartRun& run) {
  run.pages.page.close();
  discardWorkFiles(run.context);
  fsort::resetSortModule();
}

}  // namespace

void runChartsInFolder(ChartRun& run, const family::FamilyRelations* relations) {
  chart::RunContext& context = run.context;
  if (context.options.wholeFamily != 0 && relations == nullptr) {
    throw std::logic_error("a whole-family run of the charts needs the family's relations");
  }
  platform::FilesFolder folder(context.folder);
  FreshFrameFiles frames;
  fsort::resetSortModule();
  chart::keepInMemory(context.whereabouts);
  try {
    checkRunOptions(context.options);
    openChartPage(run.pages, context, context.options.startChart);
    drawCharts(run, context.options.wholeFamily != 0 ? relations : nullptr);
  } catch (const platform::FatalExit&) {
    closeRunFiles(run);
    throw ChartRunFailed();
  } catch (...) {
    closeRunFiles(run);
    throw;
  }
}

}  // namespace driver
