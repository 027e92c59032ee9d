// Note lines fitted to the notes pages: a line longer than 78 characters is wrapped
// at blanks into lines of at most 78 (the blanks at a break go, a word longer than
// a line is cut there and goes on in the next line; nothing else is lost), so that
// with the page's indent of two a note line is at most 80 characters wide. A line
// of blanks only becomes an empty line. Texts are code page 437 bytes, one
// character each.
//   appendWrappedLine(line, lines);
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace gedimport {

constexpr size_t kNoteLineWidth = 78;

// Appends the line, wrapped, to the lines.
void appendWrappedLine(std::string_view line, std::vector<std::string>& lines,
                       size_t width = kNoteLineWidth);

}  // namespace gedimport
