// Database text as it goes into a page: the HTML characters & < > are escaped and the
// rest becomes UTF-8 by the database's text form (format/stored_text.h: each code
// page 437 byte of 0x80 or above its character; in a UTF-8 database each byte that
// begins no valid sequence U+FFFD). Cuts and pads are made on the stored text before
// this, so columns still line up.
#pragma once

#include <string>
#include <string_view>

namespace chart {

std::string pageText(std::string_view stored);
void appendPageText(std::string& out, std::string_view stored);

}  // namespace chart
