// The pages of a finished cascade taken out of the folder pedchart ran in: every
// "*.html" file there (pedchart wrote them all: the folder held only the database,
// the frame files and pedsite's work files before), moved into the folder that
// becomes the site, but for the index of names when the site has an index of its
// own; then, once pedsite's own pages are there too, the frame files' linked files
// (frame_assets.h) copied from the frames folder beside them (a page wins over a
// linked file of the same name).
//   int charts = takeChartPages(work, finished, prefix, keepIndex);
//   ... pedsite's pages ... copyFrameAssets(frames, finished);
#pragma once

#include <string>

namespace site {

// The count of chart pages, PREFIX_NNN.html.
int takeChartPages(const std::string& work, const std::string& finished, const std::string& prefix,
                   bool keepIndex);
void copyFrameAssets(const std::string& frames, const std::string& finished);

}  // namespace site
