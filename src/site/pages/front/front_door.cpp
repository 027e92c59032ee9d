// Writing the front door (see front_door.h).
#include "site/pages/front/front_door.h"

#include "site/pages/html_text.h"
#include "site/pages/page_file.h"

namespace site {
namespace {

// Builds the front page as one string and writes it in a single call once it is complete.
// writeFrontDoor opens the page with the shared frame, adds the counts, the search form, the
// letters and the links, and closes it. counted gives a number its noun, so 1 takes family and 0
// or 2 takes families.
std::string counted(size_t count, const char* one, const char* many) {
  return withThousands(count) + " " + (count == 1 ? one : many);
}

}  // namespace

void writeFrontDoor(const std::string& siteFolder, const SiteNaming& site, const FrontDoor& door,
                    const std::string& shownOutdir) {
  std::string out;
  // The root is empty because this page lies at the top of the site.
  appendPageStart(out, site, site.title, "", "");
  std::string index = indexPageName(site);
  out += "<section class=\"front\">\n<h1>";
  appendHtml(out, site.title);
  out += "</h1>\n<p class=\"counts\">" + counted(door.people, "person", "people") + ", " +
         counted(door.families, "family", "families") + ", " +
         counted(door.places, "place", "places") + " and " +
         counted(door.sources, "source", "sources") + "; ";
  out += door.keptPrivate == 0
             ? std::string("nobody kept private as living")
             : counted(door.keptPrivate, "person", "people") + " kept private as living";
  // The get method puts the words in the address: smith opens ped_ndx.html?q=smith when the prefix
  // is ped.
  out += ".</p>\n<form class=\"search\" action=\"" + index +
         "\" method=\"get\" role=\"search\"><input type=\"search\" name=\"q\" "
         "aria-label=\"Search everyone\" placeholder=\"Search everyone\"> "
         "<button type=\"submit\">Search</button></form>\n";
  out += "<nav class=\"letters\" aria-label=\"Surnames by their first letter\">";
  // letters and letterLinks run side by side, one byte of letters to one link, so letterLinks must
  // be at least as long.
  for (size_t i = 0; i < door.letters.size(); ++i) {
    out += std::string(i > 0 ? " " : "") + "<a href=\"" + door.letterLinks[i] + "\">" +
           door.letters[i] + "</a>";
  }
  out +=
      "</nav>\n<ul class=\"doors\">\n<li><a href=\"" + site.prefix + "_001.html\">The first chart";
  // Without a name the link reads just "The first chart".
  if (!door.firstChartOf.empty()) {
    out += ": ";
    appendHtml(out, door.firstChartOf);
  }
  out += "</a></li>\n<li><a href=\"" + index + "\">The index of everyone</a></li>\n";
  out += "<li><a href=\"" + std::string(kPlacesPage) + "\">Places</a></li>\n";
  out += "<li><a href=\"" + std::string(kSourcesPage) + "\">Sources</a></li>\n</ul>\n</section>\n";
  appendPageEnd(out, "");
  writePage(siteFolder, kFrontDoorPage, out, shownOutdir);
}

}  // namespace site
