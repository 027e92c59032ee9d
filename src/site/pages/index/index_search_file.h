// The search file of a split index of everyone, PREFIX_ndx.js, which the index's
// script loads on first use: plain text, one line a person in the index's order, its
// fields separated by tabs:
//   KEY <TAB> NAME <TAB> YEARS <TAB> ID <TAB> CHART
// KEY the folded words (foldedKey) of his name, his years and his other names, which
// the filter matches; NAME and YEARS as his index line shows them; ID that of his page
// (its address follows from it, person_address.h); CHART "N.P", the chart and position
// where he is drawn in full, or empty. The lines stand in the comment of a function
// handed to pedsiteSearch (a script, so that it loads from file:// too, and a comment,
// which the browser reads at once, where a string of that size takes it seconds): a
// backslash in a field is written "\\" and a star before a slash "*\/", a tab, a line
// end or another control character becomes a blank, and NAME and YEARS are ASCII, any
// other character written \uXXXX (so that a family of Latin names, whose KEY is
// ASCII, gives a file the browser reads as one-byte text, about twice as fast).
//   writeSearchFile(siteFolder, name, lines, shownOutdir);
#pragma once

#include <span>
#include <string>

#include "site/pages/index/everyone_index.h"

namespace site {

void writeSearchFile(const std::string& siteFolder, const std::string& name,
                     std::span<const IndexLine> lines, const std::string& shownOutdir);

}  // namespace site
