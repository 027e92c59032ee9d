// Wrapping a note line at blanks.
#include "import/note_wrap.h"

namespace gedimport {

void appendWrappedLine(std::string_view line, std::vector<std::string>& lines, size_t width) {
  if (line.size() <= width) {
    lines.emplace_back(line);
    return;
  }
  size_t start = 0;
  size_t text = line.find_first_not_of(' ');
  if (text == std::string_view::npos) {
    lines.emplace_back();  // a long line of blanks only
    return;
  }
  if (text >= width) start = text;  // an indent as wide as a line goes
  while (line.size() - start > width) {
    // The last blank within the width that has text before it, else a cut word.
    size_t breakAt = line.rfind(' ', start + width);
    if (breakAt == std::string_view::npos || breakAt < text) breakAt = start + width;
    std::string_view piece = line.substr(start, breakAt - start);
    while (piece.back() == ' ') piece.remove_suffix(1);  // text comes before them
    lines.emplace_back(piece);
    start = text = line.find_first_not_of(' ', breakAt);
    if (start == std::string_view::npos) return;  // only the blanks of the break were left
  }
  lines.emplace_back(line.substr(start));
}

}  // namespace gedimport
