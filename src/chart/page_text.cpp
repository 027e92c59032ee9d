// Escaping and character conversion of database text for pages (see page_text.h).
#include "chart/page_text.h"

#include "platform/cp437.h"

namespace chart {

namespace {

// Bytes that go onto the page as they are: ASCII other than the three escaped.
bool isPlain(char c) {
  return static_cast<unsigned char>(c) < 0x80 && c != '&' && c != '<' && c != '>';
}

}  // namespace

void appendPageText(std::string& out, std::string_view stored) {
  size_t at = 0;
  while (at < stored.size()) {
    size_t plain = at;
    while (plain < stored.size() && isPlain(stored[plain])) ++plain;
    out.append(stored.data() + at, plain - at);
    if (plain == stored.size()) break;
    char c = stored[plain];
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: platform::appendCp437AsUtf8(out, std::string_view(&c, 1));
    }
    at = plain + 1;
  }
}

void appendEscapedUtf8(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out.push_back(c);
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
