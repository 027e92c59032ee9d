// The site's title in the pages (pedchart -t TEXT). The header of a chart page has
// the text of its first <title> element (tags in any case) replaced by the chart's
// own title, "SUBJECT, chart N &#8211; TEXT" (an en dash), or "Chart N &#8211; TEXT"
// when the chart has no subject; the index page's by "Index of names &#8211; TEXT".
// With an empty TEXT the dash and TEXT are left out. Every empty element
// <span class="site-title"></span>, written exactly so, in the frames gets TEXT.
// Everything else is copied as it is; TEXT is escaped (& < > ").
//   chartTitle(subject, number, text) or indexTitle(text) -> withSiteTitle(frame, ...)
//   writeTitledFrame(frameName, title, siteTitle, page) for a frame file under -t
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files/files.h"

namespace chart {

constexpr std::string_view kSiteTitleSpan = "<span class=\"site-title\"></span>";

// subjectName: the subject's name as page text (escaped), empty for none.
std::string chartTitle(std::string_view subjectName, int32_t chartNumber,
                       std::string_view siteTitle);
std::string indexTitle(std::string_view siteTitle);
// The frame with its first title's text replaced by title (when title is not null)
// and every empty site-title span filled with the site's title.
std::string withSiteTitle(std::string_view frame, const std::string* title,
                          std::string_view siteTitle);
// The frame file so into the page, with the run's site title (-t given); a frame
// that cannot be opened ends the run as copyTextFile does.
void writeTitledFrame(const char* frameName, const std::string* title, std::string_view siteTitle,
                      platform::OutFile& page);

}  // namespace chart
