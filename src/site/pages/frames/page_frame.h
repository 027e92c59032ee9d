// The frame of pedsite's own pages (the pages of people, sources and places, the
// index of everyone, the front door): the HTML5 head with the page's title and the site's
// stylesheet, a header with the site's title and links to the front door, the index, the first
// chart, the places and the sources (and whatever the page adds), the page's <main>, and its end.
// Links are relative: root is the way from the page to the top of the site ("" or
// "../").
//   appendPageStart(out, site, title, root, extraLinks) ... content ... appendPageEnd(out)
#pragma once

#include <string>
#include <string_view>

namespace site {

// What every page of the site names.
struct SiteNaming {
  std::string title;   // UTF-8, from --title
  std::string prefix;  // of the chart pages (--prefix)
};

// The pages every header links to, at the top of the site.
constexpr const char* kFrontDoorPage = "index.html";
constexpr const char* kPlacesPage = "places.html";
constexpr const char* kSourcesPage = "sources.html";

// The index of everyone's file name, at the top of the site.
std::string indexPageName(const SiteNaming& site);

// pageTitle: UTF-8 text (escaped here); extraLinks: HTML of links for the header.
void appendPageStart(std::string& out, const SiteNaming& site, std::string_view pageTitle,
                     std::string_view root, std::string_view extraLinks);
// Ends <main>; script (HTML, may be empty) goes before </body>.
void appendPageEnd(std::string& out, std::string_view script);

}  // namespace site
