// A link checker over the output folder of a run: every HREF on every page (in the
// folder and below it) must name a page there, relative to the page's own folder,
// and, after "#", an anchor (NAME or id) that exists on it; a link to another file
// (a picture, a document) must name a regular file there.
// Continuation links (text ending in " ->") to pages that were not made are listed
// apart, so a test can compare them with the links the generation limit stopped.
//   LinkReport report = checkLinks(folder); EXPECT_TRUE(report.broken.empty());
#pragma once

#include <string>
#include <vector>

namespace testsupport {

struct PageLink {
  std::string page;    // the file the link is on, relative to the folder: "people/001.html"
  std::string target;  // the HREF as written: "ped_002.html#p01n01"
  std::string text;    // what the link shows
};

struct LinkReport {
  int pages = 0;                 // ".html" files read
  int links = 0;                 // HREFs found, external ones included
  int external = 0;              // HREFs with a scheme ("http:", "mailto:"), not followed
  std::vector<PageLink> broken;  // missing page or anchor
  std::vector<PageLink> unmadeContinuations;  // " ->" links to pages not in the folder
};

LinkReport checkLinks(const std::string& folder);

// The links and anchors of one page's text, in order of appearance.
std::vector<PageLink> linksOfPage(const std::string& page, const std::string& text);
std::vector<std::string> anchorsOfPage(const std::string& text);

}  // namespace testsupport
