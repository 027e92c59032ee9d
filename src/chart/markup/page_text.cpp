// Escaping and character conversion of database text for pages (see page_text.h).
// ASCII goes on as it is, a run at a time (found eight bytes at a time); a run of
// bytes above 0x7F is converted as a whole (no UTF-8 sequence holds a byte below
// 0x80).
#include "chart/markup/page_text.h"

#include <cstdint>
#include <cstring>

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

// Eight bytes at a time: true when every byte of the word is plain.
constexpr uint64_t kOnes = 0x0101010101010101ull;
constexpr uint64_t kHighBits = 0x8080808080808080ull;

bool hasByte(uint64_t word, char c) {
  uint64_t match = word ^ (kOnes * static_cast<unsigned char>(c));
  return ((match - kOnes) & ~match & kHighBits) != 0;
}

bool isPlainWord(uint64_t word) {
  return (word & kHighBits) == 0 && !hasByte(word, '&') && !hasByte(word, '<') &&
         !hasByte(word, '>');
}

// The end of the run of plain bytes from at on.
size_t plainRunEnd(std::string_view text, size_t at) {
  for (uint64_t word; at + 8 <= text.size(); at += 8) {
    std::memcpy(&word, text.data() + at, 8);
    if (!isPlainWord(word)) break;
  }
  while (at < text.size() && isPlain(text[at])) ++at;
  return at;
}

}  // namespace

void appendPageText(paf::TextForm form, std::string& out, std::string_view stored) {
  size_t at = 0;
  while (at < stored.size()) {
    size_t plain = plainRunEnd(stored, at);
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
