// Trailing-blank removal of page lines (see trim.h).
#include "chart/trim.h"

#include <cstring>

namespace chart {
namespace {

// The length of the text without its trailing blanks, never below one character.
size_t trimmedLength(const char* text, size_t length) {
  while (length > 1 && text[length - 1] == ' ') --length;
  return length;
}

}  // namespace

char* trimTrailingBlanks(char* text) {
  text[trimmedLength(text, std::strlen(text))] = '\0';
  return text;
}

void trimTrailingBlanks(std::string& text) {
  text.resize(trimmedLength(text.data(), text.size()));
}

}  // namespace chart
