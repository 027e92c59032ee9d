// The index of everyone, the site's PREFIX_ndx.html (in place of the index of names
// of the charts): every person once, in the order of index_order.h, each line his
// name (surname first) as a link to his page, his birth and death years, and a link
// to the chart position where he is drawn in full; his other names ride on the line
// as data-names, for the filter to find. A bar of the surnames' initials leads to the
// first surname under each, the people without a surname stand at the end under a
// heading of their own, and a small inline script adds a filter box (index_script.h);
// without it each page is the plain index. The lines go in lists of 256, which the
// script has the browser lay out only when they are on the screen.
// An index whose lines pass the page's budget is cut into pages by the letters of the
// surnames (index_split.h), every page with the bar of initials (each leading to the page
// that holds its first surname) and, on the pages of an initial cut further, a bar of
// that initial's pages; the search over everyone then reads the search file
// PREFIX_ndx.js (index_search_file.h), which the script loads on first use.
// writeIndexPages writes any list of lines so, in the index's order (people without a
// surname last); writeEveryoneIndex makes the lines of the site's people.
//   IndexPages pages = writeEveryoneIndex(siteFolder, people, relations, drawings, site,
//                                         shownOutdir, others);
//   IndexPages pages = writeIndexPages(siteFolder, lines, site, shownOutdir, bound);
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "family/family_relations.h"
#include "site/pages/chart_drawings.h"
#include "site/pages/frames/page_frame.h"
#include "site/pages/index/index_split.h"
#include "site/people/family_people.h"

namespace site {

// One line of the index, as the pages show it (UTF-8).
struct IndexLine {
  std::string surnameKey;  // folded (foldedKey); empty for no surname
  std::string name;        // "Surname, Given Title"
  std::string years;       // "1850–1920", "b. 1850", ... or empty
  std::string id;          // of his page
  std::string otherNames;  // what the filter finds besides; may be empty
  uint32_t chart = 0;      // where he is drawn in full; 0 for nowhere
  uint8_t position = 0;
};

// No page passes `page` bytes but for a line longer than that; `frame` is kept for
// what stands around the lines (header, bars, script).
struct IndexBound {
  size_t page = 1000000;
  size_t frame = 65536;
};

struct IndexPages {
  std::vector<IndexPart> parts;
  std::string letters;                   // the initials, in order ('#': others)
  std::vector<std::string> letterLinks;  // of each: "PAGE#letter-X"
  bool searchFile = false;               // PREFIX_ndx.js written
};

IndexPages writeIndexPages(const std::string& siteFolder, std::span<const IndexLine> lines,
                           const SiteNaming& site, const std::string& shownOutdir,
                           IndexBound bound = {});

IndexPages writeEveryoneIndex(const std::string& siteFolder, const std::vector<Person>& people,
                              const family::FamilyRelations& relations,
                              const ChartDrawings& drawings, const SiteNaming& site,
                              const std::string& shownOutdir,
                              const std::vector<std::string>& otherNames);

// The search file's name.
std::string searchFileName(const SiteNaming& site);

}  // namespace site
