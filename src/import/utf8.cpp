// Encoding and decoding UTF-8 one character at a time.
#include "import/utf8.h"

namespace gedimport {

char32_t decodeUtf8At(std::string_view text, size_t i, size_t& length) {
  unsigned char lead = static_cast<unsigned char>(text[i]);
  length = lead < 0x80 ? 1 : 0;
  if (lead < 0x80) return lead;
  int follow = lead >= 0xF5 ? -1 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : -1;
  if (follow < 0 || i + follow >= text.size()) return kReplacement;
  char32_t code = lead & (0x3F >> follow);
  for (int k = 1; k <= follow; ++k) {
    unsigned char next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80) return kReplacement;
    code = (code << 6) | (next & 0x3F);
  }
  static constexpr char32_t kLowest[4] = {0, 0x80, 0x800, 0x10000};
  if (code < kLowest[follow] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    return kReplacement;
  }
  length = follow + 1;
  return code;
}

Utf8Reading readUtf8(std::string_view text) {
  Utf8Reading reading;
  for (size_t i = 0; i < text.size();) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    size_t length = 0;
    decodeUtf8At(text, i, length);
    if (length == 0) {
      ++reading.strayBytes;
      ++i;
    } else {
      ++reading.sequences;
      i += length;
    }
  }
  return reading;
}

size_t utf8Length(std::string_view text) {
  size_t characters = 0;
  for (char c : text) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return characters;
}

}  // namespace gedimport
