// The index of everyone, the site's PREFIX_ndx.html (in place of the index of names
// of the charts): every person once, in the order of index_order.h, each line his
// name (surname first) as a link to his page, his birth and death years, and a link
// to the chart position where he is drawn in full; his other names (otherNames,
// index RIN) ride on the line as data-names, for the filter to find. A bar of the surnames'
// initials leads to the first surname under each, the people without a surname stand at the end
// under a heading of their own, and a small inline script adds a filter box (index_script.h);
// without it the page is the plain index. The lines go in lists of 256, which the script has the
// browser lay out only when they are on the screen.
//   writeEveryoneIndex(siteFolder, people, relations, drawings, site, shownOutdir, others);
#pragma once

#include <string>
#include <vector>

#include "family/family_relations.h"
#include "site/pages/chart_drawings.h"
#include "site/pages/frames/page_frame.h"
#include "site/people/family_people.h"

namespace site {

void writeEveryoneIndex(const std::string& siteFolder, const std::vector<Person>& people,
                        const family::FamilyRelations& relations, const ChartDrawings& drawings,
                        const SiteNaming& site, const std::string& shownOutdir,
                        const std::vector<std::string>& otherNames);

}  // namespace site
