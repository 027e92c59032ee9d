// The pages of a finished cascade taken out of the folder pedchart ran in: every
// "*.html" file there (pedchart wrote them all: the folder held only the database,
// the frame files and pedsite's work files before), moved into the folder that
// becomes the site, and the frame files' linked files (frame_assets.h) copied from
// the frames folder beside them; a page wins over a linked file of the same name.
// Then the count of charts and of the people in the index of names.
//   SiteCounts counts = takePages(work, finished, frames, prefix);
#pragma once

#include <string>

namespace site {

struct SiteCounts {
  int charts = 0;  // the chart pages PREFIX_NNN.html
  int people = 0;  // distinct RINs in the index page
};

SiteCounts takePages(const std::string& work, const std::string& finished,
                     const std::string& frames, const std::string& prefix);

}  // namespace site
