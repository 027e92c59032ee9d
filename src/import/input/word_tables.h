// Helpers for the words of GEDCOM lines that the line, date and name readers compare
// with their tables: ASCII upper case (other bytes stay as they are), and whether
// a word is in a table.
//   if (isOneOf(word, kTitles)) ...; c = upperAscii(c);
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace gedimport {

inline char upperAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

template <size_t N>
bool isOneOf(std::string_view word, const std::array<std::string_view, N>& words) {
  for (std::string_view w : words) {
    if (word == w) return true;
  }
  return false;
}

}  // namespace gedimport
