// The one stylesheet of pedsite's own pages, written into the site as
// "people/site.css": plain type on the page's width (em and %, so that a page reads
// on a 400-pixel screen without scrolling sideways), the facts of a person as a list
// of terms, notes that keep their lines and wrap long ones, and the index of everyone
// one name a line. The chart pages keep the style of their frame files.
//   writeSiteStyle(siteFolder, shownOutdir);  pages link kSiteStyleFile
#pragma once

#include <string>

namespace site {

constexpr const char* kSiteStyleFile = "people/site.css";

void writeSiteStyle(const std::string& siteFolder, const std::string& shownOutdir);

}  // namespace site
