// Database text as it goes into a page: the HTML characters & < > are escaped and
// every code page 437 byte of 0x80 or above becomes its UTF-8 character. Cuts and
// pads are made on the stored bytes before this, so columns still line up.
#pragma once

#include <string>
#include <string_view>

namespace chart {

std::string pageText(std::string_view stored);
void appendPageText(std::string& out, std::string_view stored);

}  // namespace chart
