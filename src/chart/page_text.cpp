// Escaping and character conversion of database text for pages (see page_text.h).
#include "chart/page_text.h"

#include "platform/cp437.h"

namespace chart {

void appendPageText(std::string& out, std::string_view stored) {
  for (char c : stored) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: platform::appendCp437AsUtf8(out, std::string_view(&c, 1));
    }
  }
}

std::string pageText(std::string_view stored) {
  std::string out;
  out.reserve(stored.size());
  appendPageText(out, stored);
  return out;
}

}  // namespace chart
