// The one rule for trailing blanks of a page line, shared by the chart rows and the
// notes pages: blanks (spaces only) go from the end, but the first character always
// stays, so a line of blanks keeps one blank and an empty line stays empty.
//   trimTrailingBlanks(text) -> the same text, shortened in place
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace chart {

// The length of the text without its trailing blanks (never below one character).
size_t trimmedLength(std::string_view text);
char* trimTrailingBlanks(char* text);
void trimTrailingBlanks(std::string& text);

}  // namespace chart
