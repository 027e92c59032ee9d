// The person pages of the site: the parts of everyone (person_part.h) grouped by RIN,
// 100 RINs a page, into "people/001.html" (RINs 1 to 100), "people/002.html" and so
// on, so that the 65,535 people a database can hold make 656 pages in one folder. A
// page whose RINs hold nobody is not written. Each page is titled by the first and
// last name on it and links the pages before and after it; pages are written one at
// a time, none held after it is written.
// The file of links that pedchart -l takes, so that every name on a chart leads to the
// person's part, is written from the same grouping.
//   writeChartLinkFile(path, people)  before the charts
//   unsigned pages = writePersonPages(siteFolder, people, onPages, site, shownOutdir);
#pragma once

#include <string>
#include <vector>

#include "site/pages/frames/page_frame.h"
#include "site/pages/person/person_part.h"
#include "site/people/family_people.h"

namespace site {

// "RIN<TAB>people/NNN.html#ID" for everyone; a failure when it cannot be written.
void writeChartLinkFile(const std::string& path, const std::vector<Person>& people);
// people: in RIN order. The count of pages written.
unsigned writePersonPages(const std::string& siteFolder, const std::vector<Person>& people,
                          const PeopleOnPages& onPages, const SiteNaming& site,
                          const std::string& shownOutdir);

}  // namespace site
