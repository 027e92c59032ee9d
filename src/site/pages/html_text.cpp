// Escaping text for pedsite's pages (see html_text.h).
#include "site/pages/html_text.h"

namespace site {

void appendHtml(std::string& out, std::string_view utf8) {
  for (char c : utf8) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\n':
      case '\t': out.push_back(c); break;
      default: out.push_back(static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? ' ' : c);
    }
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
