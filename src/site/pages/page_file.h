// Writing one file of pedsite's own into the folder that becomes the site: made new
// (never over an existing name, never through a link), written whole and closed, a
// failed write (a full disk) being a failure that names the page and says that
// OUTDIR is as it was. Folders on the way are made.
//   writePage(siteFolder, "people/001.html", text, shownOutdir);
#pragma once

#include <string>
#include <string_view>

namespace site {

void writePage(const std::string& siteFolder, const std::string& name, std::string_view text,
               const std::string& shownOutdir);

}  // namespace site
