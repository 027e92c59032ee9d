// Escaping and character conversion of database text for pages (see page_text.h).
// ASCII goes on as it is, a run at a time; a run of bytes above 0x7F is converted
// as a whole (no UTF-8 sequence holds a byte below 0x80).
#include "chart/markup/page_text.h"

#include "format/stored_text.h"

namespace chart {

namespace {

// Bytes that go onto the page as they are: ASCII other than the three escaped.
bool isPlain(char c) {
  return static_cast<unsigned char>(c) < 0x80 && c != '&' && c != '<' && c != '>';
}

bool isAbove7F(char c) {
  return static_cast<unsigned char>(c) >= 0x80;
}

}  // namespace

void appendPageText(paf::TextForm form, std::string& out, std::string_view stored) {
  size_t at = 0;
  while (at < stored.size()) {
    size_t plain = at;
    while (plain < stored.size() && isPlain(stored[plain])) ++plain;
    out.append(stored.data() + at, plain - at);
    if (plain == stored.size()) break;
    at = plain + 1;
    switch (stored[plain]) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default:
        while (at < stored.size() && isAbove7F(stored[at])) ++at;
        format::appendStoredAsUtf8(form, out, stored.substr(plain, at - plain));
    }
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

void appendPageText(std::string& out, std::string_view stored) {
  appendPageText(paf::databaseTextForm(), out, stored);
}

std::string pageText(paf::TextForm form, std::string_view stored) {
  std::string out;
  out.reserve(stored.size());
  appendPageText(form, out, stored);
  return out;
}

std::string pageText(std::string_view stored) {
  return pageText(paf::databaseTextForm(), stored);
}

}  // namespace chart
