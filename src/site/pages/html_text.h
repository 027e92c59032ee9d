// Text from the database as it goes into pedsite's own pages: UTF-8 with the HTML
// characters & < > and " escaped (so the same text serves in an attribute), and the
// control characters other than the line end and the tab shown as blanks. Counts
// with a comma between thousands ("65,535"), as the closing lines and pages write
// them.
//   appendHtml(out, utf8); htmlOf(utf8); withThousands(n)
#pragma once

#include <string>
#include <string_view>

namespace site {

void appendHtml(std::string& out, std::string_view utf8);
std::string htmlOf(std::string_view utf8);
std::string withThousands(unsigned long long count);

}  // namespace site
