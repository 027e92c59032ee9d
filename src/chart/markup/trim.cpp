// Trailing-blank removal of page lines (see trim.h).
#include "chart/markup/trim.h"

#include <cstdint>
#include <cstring>

namespace chart {

// Eight blanks at a time while they are there, then one by one.
size_t trimmedLength(std::string_view text) {
  constexpr uint64_t kEightBlanks = 0x2020202020202020ull;
  size_t length = text.size();
  while (length > 9) {
    uint64_t word;
    std::memcpy(&word, text.data() + length - 8, 8);
    if (word != kEightBlanks) break;
    length -= 8;
  }
  while (length > 1 && text[length - 1] == ' ') --length;
  return length;
}

char* trimTrailingBlanks(char* text) {
  text[trimmedLength(text)] = '\0';
  return text;
}

void trimTrailingBlanks(std::string& text) {
  text.resize(trimmedLength(text));
}

}  // namespace chart
