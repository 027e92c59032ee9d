// The pages of a finished cascade, in the folder pedchart ran in, which then becomes
// the site: every "*.html" file there (pedchart wrote them all: the folder held only
// the database, the frame files and pedsite's work files before) stays, but for the
// index of names when the site has an index of its own, and everything else goes
// (the database's files or links, the frame files; pedsite reads the database
// through the files it holds open). Then, once pedsite's own pages are there too, the
// frame files' linked files (frame_assets.h) are copied from the frames folder
// beside them (a page wins over a linked file of the same name). The pages are never
// moved: a site of 65,535 people has tens of thousands of them.
// pedsite's own pages are written into a folder of their own meanwhile (the charts'
// folder may not hold them while it is emptied), and then moved beside the chart
// pages: a rename for each name at the top of that folder, none over a name there.
//   int charts = keepChartPages(work, prefix, keepIndex);
//   ... pedsite's pages into PAGES ... moveOwnPages(PAGES, work, shown);
//   copyFrameAssets(frames, work);
#pragma once

#include <string>

namespace site {

// The count of chart pages, PREFIX_NNN.html.
int keepChartPages(const std::string& work, const std::string& prefix, bool keepIndex);
// A name that cannot be moved is a failure; the emptied folder of the pages goes.
void moveOwnPages(const std::string& pages, const std::string& work, const std::string& shown);
void copyFrameAssets(const std::string& frames, const std::string& finished);

}  // namespace site
