// The frame of pedsite's own pages (see page_frame.h).
#include "site/pages/frames/page_frame.h"

#include "site/pages/frames/site_style.h"
#include "site/pages/html_text.h"

namespace site {

std::string indexPageName(const SiteNaming& site) {
  return site.prefix + "_ndx.html";
}

void appendPageStart(std::string& out, const SiteNaming& site, std::string_view pageTitle,
                     std::string_view root, std::string_view extraLinks) {
  std::string top(root);
  out +=
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
  appendHtml(out, pageTitle);
  out += "</title>\n<link rel=\"stylesheet\" href=\"" + top + kSiteStyleFile + "\">\n";
  out += "</head>\n<body>\n<header>\n<p class=\"site-title\">";
  appendHtml(out, site.title);
  out += "</p>\n<nav><a href=\"" + top + kFrontDoorPage + "\">Home</a> <a href=\"" + top +
         indexPageName(site) + "\">Index of everyone</a> <a href=\"" + top + site.prefix +
         "_001.html\">First chart</a> <a href=\"" + top + kPlacesPage + "\">Places</a> <a href=\"" +
         top + kSourcesPage + "\">Sources</a>";
  if (!extraLinks.empty()) out.append(" ").append(extraLinks);
  out += "</nav>\n</header>\n<main>\n";
}

void appendPageEnd(std::string& out, std::string_view script) {
  out += "</main>\n";
  out += script;
  out += "</body>\n</html>\n";
}

}  // namespace site
