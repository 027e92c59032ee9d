// Grouping the parts into person pages and writing them (see person_pages.h).
#include "site/pages/person/person_pages.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "site/failure/site_failure.h"
#include "site/pages/html_text.h"
#include "site/pages/page_file.h"
#include "site/process/ending_signals.h"

namespace site {
namespace {

struct PageGroup {
  unsigned number = 0;
  size_t first = 0;  // into people
  size_t end = 0;
};

std::vector<PageGroup> pageGroups(const std::vector<Person>& people) {
  std::vector<PageGroup> groups;
  for (size_t i = 0; i < people.size(); ++i) {
    unsigned number = personPageNumber(people[i].rin);
    if (groups.empty() || groups.back().number != number) groups.push_back({number, i, i});
    groups.back().end = i + 1;
  }
  return groups;
}

std::string pageLink(const PageGroup& group, const std::vector<Person>& people, const char* word) {
  std::string link = "<a href=\"" + personPageFile(people[group.first].rin) + "\" rel=\"";
  link += word[0] == 'P' ? "prev" : "next";
  link += "\">";
  link += word;
  link += "</a>";
  return link;
}

std::string pageLinks(const std::vector<PageGroup>& groups, size_t at,
                      const std::vector<Person>& people) {
  std::string links;
  if (at > 0) links += pageLink(groups[at - 1], people, "Previous page");
  if (at + 1 < groups.size()) {
    if (!links.empty()) links += ' ';
    links += pageLink(groups[at + 1], people, "Next page");
  }
  return links;
}

// "FIRST to LAST", or the one name of a page of one.
std::string namesOnPage(const PageGroup& group, const std::vector<Person>& people) {
  std::string first = fullName(shownName(people[group.first]));
  if (group.end - group.first == 1) return first;
  return first + " to " + fullName(shownName(people[group.end - 1]));
}

}  // namespace

void writeChartLinkFile(const std::string& path, const std::vector<Person>& people) {
  std::FILE* file = std::fopen(path.c_str(), "wxe");
  bool written = file != nullptr;
  for (size_t i = 0; written && i < people.size(); ++i) {
    written = std::fprintf(file, "%u\t%s\n", static_cast<unsigned>(people[i].rin),
                           personLinkFromTop(people[i]).c_str()) > 0;
  }
  int error = errno;
  if (file != nullptr && std::fclose(file) != 0 && written) {
    written = false;
    error = errno;
  }
  if (!written)
    fail("cannot write the links of the charts (%s): %s", path.c_str(), std::strerror(error));
}

unsigned writePersonPages(const std::string& siteFolder, const std::vector<Person>& people,
                          const PeopleOnPages& onPages, const SiteNaming& site,
                          const std::string& shownOutdir) {
  std::vector<PageGroup> groups = pageGroups(people);
  for (size_t at = 0; at < groups.size(); ++at) {
    checkInterrupted();
    const PageGroup& group = groups[at];
    std::string names = namesOnPage(group, people);
    std::string links = pageLinks(groups, at, people);
    PageFile page(siteFolder, personPagePath(people[group.first].rin), shownOutdir);
    std::string& out = page.text();
    appendPageStart(out, site, names + " \u2013 " + site.title, "../", links);
    out += "<h1>" + htmlOf(names) + "</h1>\n";
    for (size_t i = group.first; i < group.end; ++i) {
      appendPersonPart(out, people[i], onPages, group.number);
      page.flushIfFull();
    }
    if (!links.empty()) out += "<nav class=\"pages\">" + links + "</nav>\n";
    appendPageEnd(out, "");
    page.close();
  }
  return static_cast<unsigned>(groups.size());
}

}  // namespace site
