// Encoding and decoding UTF-8 one character at a time.
#include "import/charsets/utf8.h"

#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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
    countUtf8At(text, i, reading);
  }
  return reading;
}

void countUtf8At(std::string_view text, size_t& i, Utf8Reading& reading) {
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

size_t utf8Length(std::string_view text) {
  size_t characters = 0;
  for (char c : text) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return characters;
}

// Eight bytes at a time. "below" flags a byte below 0x20: the lowest such byte
// borrows when 0x20 is taken from it, while the bytes under it (0x20 or more) do not
// borrow. "top" flags a byte of 0x7F, which carries into its high bit when 1 is
// added to its low seven bits, and a byte above 0x7F, whose high bit is set already;
// seven bits and 1 never carry into the next byte.
bool isPrintableAscii(std::string_view text) {
  constexpr uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
  size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    uint64_t below = (word - 0x20 * kOnes) & ~word;
    uint64_t top = ((word & ~kHigh) + kOnes) | word;
    if ((below | top) & kHigh) return false;
  }
  for (; i < text.size(); ++i) {
    auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte > 0x7E) return false;
  }
  return true;
}

// Most text is ASCII for long stretches: 64 bytes are tested at once, then 16, their
// high bits gathered into a mask (SSE2, which every x86-64 processor has) whose
// lowest set bit is the byte; elsewhere eight bytes at a time, then the byte.
size_t nextHighByte(std::string_view text, size_t from) {
#ifdef __SSE2__
  // 64 bytes at a time: their high bits gathered together, then looked at closer.
  auto at = [&text](size_t i) { return reinterpret_cast<const __m128i*>(text.data() + i); };
  while (from + 64 <= text.size()) {
    __m128i any =
        _mm_or_si128(_mm_or_si128(_mm_loadu_si128(at(from)), _mm_loadu_si128(at(from + 16))),
                     _mm_or_si128(_mm_loadu_si128(at(from + 32)), _mm_loadu_si128(at(from + 48))));
    if (_mm_movemask_epi8(any) != 0) break;
    from += 64;
  }
  while (from + 16 <= text.size()) {
    __m128i bytes = _mm_loadu_si128(at(from));
    if (int high = _mm_movemask_epi8(bytes)) return from + static_cast<size_t>(__builtin_ctz(high));
    from += 16;
  }
#endif
  constexpr uint64_t kHigh = 0x8080808080808080ull;
  while (from + 8 <= text.size()) {
    uint64_t word;
    std::memcpy(&word, text.data() + from, 8);
    if (word & kHigh) break;
    from += 8;
  }
  while (from < text.size() && !(static_cast<unsigned char>(text[from]) & 0x80)) ++from;
  return from;
}

}  // namespace gedimport
