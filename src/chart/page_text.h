// Database text as it goes into a page: the HTML characters & < > are escaped and
// every code page 437 byte of 0x80 or above becomes its UTF-8 character. Cuts and
// pads are made on the stored bytes before this, so columns still line up. Text that
// is UTF-8 already (from the command line or a file of links) goes in with & < > and
// the double quote escaped, its bytes as they are.
//   appendPageText(out, stored); appendEscapedUtf8(out, text)
#pragma once

#include <string>
#include <string_view>

namespace chart {

std::string pageText(std::string_view stored);
void appendPageText(std::string& out, std::string_view stored);
void appendEscapedUtf8(std::string& out, std::string_view text);

}  // namespace chart
