// Escaping text for pedsite's pages (see html_text.h).
#include "site/pages/html_text.h"

namespace site {

namespace {

// Bytes that go into a page as they are.
bool isPlain(unsigned char c) {
  return c >= 0x20 ? c != '&' && c != '<' && c != '>' && c != '"' && c != 0x7F
                   : c == '\n' || c == '\t';
}

}  // namespace

void appendHtml(std::string& out, std::string_view utf8) {
  size_t at = 0;
  while (at < utf8.size()) {
    size_t plain = at;
    while (plain < utf8.size() && isPlain(static_cast<unsigned char>(utf8[plain]))) ++plain;
    out.append(utf8.data() + at, plain - at);
    if (plain == utf8.size()) break;
    switch (utf8[plain]) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out.push_back(' ');  // a control character
    }
    at = plain + 1;
  }
}

std::string htmlOf(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  appendHtml(out, utf8);
  return out;
}

std::string withThousands(unsigned long long count) {
  std::string digits = std::to_string(count);
  std::string text;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) text.push_back(',');
    text.push_back(digits[i]);
  }
  return text;
}

}  // namespace site
