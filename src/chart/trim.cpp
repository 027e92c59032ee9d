// Trailing-blank removal of page lines (see trim.h).
#include "chart/trim.h"

#include <cstring>

namespace chart {

size_t trimmedLength(std::string_view text) {
  size_t length = text.size();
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
