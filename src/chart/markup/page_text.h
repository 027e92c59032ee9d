// Database text as it goes into a page: the HTML characters & < > are escaped and the
// rest becomes UTF-8 by the database's text form (format/stored_text.h: each code
// page 437 byte of 0x80 or above its character; in a UTF-8 database each byte that
// begins no valid sequence U+FFFD). Cuts and pads are made on the stored text before
// this, so columns still line up. Text that is UTF-8 already (from the command line or
// a file of links) goes in with & < > and the double quote escaped, its bytes as they
// are.
// The text form is the open database's, or the one given.
//   appendPageText(out, stored); appendEscapedUtf8(out, text)
#pragma once

#include <string>
#include <string_view>

#include "paf/paf_file.h"

namespace chart {

std::string pageText(paf::TextForm form, std::string_view stored);
std::string pageText(std::string_view stored);
void appendPageText(paf::TextForm form, std::string& out, std::string_view stored);
void appendPageText(std::string& out, std::string_view stored);
void appendEscapedUtf8(std::string& out, std::string_view text);

}  // namespace chart
