// Wrapping a note line at blanks.
#include "import/fields/note_wrap.h"

#include <algorithm>

#include "platform/text/utf8_text.h"

namespace gedimport {
namespace {

// The bytes of the longest beginning of the text that takes at most width columns
// (and at least its first character, however wide).
size_t fittingBytes(std::string_view text, size_t width, paf::TextForm form) {
  if (form == paf::TextForm::kCp437) return std::min(text.size(), width);
  size_t fits = platform::utf8CutToColumns(text, width);
  return fits > 0 || text.empty() ? fits : platform::decodeUtf8(text, 0).length;
}

}  // namespace

void appendWrappedLine(std::string_view line, std::vector<std::string>& lines, size_t width,
                       paf::TextForm form) {
  if (line.size() <= width || fittingBytes(line, width, form) == line.size()) {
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
  for (size_t fits; (fits = fittingBytes(line.substr(start), width, form)) < line.size() - start;) {
    // The last blank within the width that has text before it, else a cut word.
    size_t breakAt = line.rfind(' ', start + fits);
    if (breakAt == std::string_view::npos || breakAt < text) breakAt = start + fits;
    std::string_view piece = line.substr(start, breakAt - start);
    while (piece.back() == ' ') piece.remove_suffix(1);  // text comes before them
    lines.emplace_back(piece);
    start = text = line.find_first_not_of(' ', breakAt);
    if (start == std::string_view::npos) return;  // only the blanks of the break were left
  }
  lines.emplace_back(line.substr(start));
}

}  // namespace gedimport
