// The front door of the site, OUTDIR/index.html: the site's title, how many people,
// families, places and sources it holds and how many people are kept private, a
// search over everyone (a form that opens the index of everyone filtered by the
// words: index_script.h), the first letters of the surnames (each a link to the
// first surname under it, on the page of the index that holds it), and links to the first chart,
// the index of everyone, the places and the sources.
//   writeFrontDoor(siteFolder, site, door, shownOutdir);
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "site/pages/frames/page_frame.h"

namespace site {

struct FrontDoor {
  size_t people = 0, families = 0, places = 0, sources = 0, keptPrivate = 0;
  std::string firstChartOf;  // UTF-8: the name of the first chart's person
  std::string letters;       // the initials of the index's surnames, in order ('#': others)
  std::vector<std::string> letterLinks;  // of each: the page of the index and its anchor
};

void writeFrontDoor(const std::string& siteFolder, const SiteNaming& site, const FrontDoor& door,
                    const std::string& shownOutdir);

}  // namespace site
