// Note lines fitted to the notes pages: a line wider than 78 columns is wrapped at
// blanks into lines of at most 78 (the blanks at a break go, a word longer than a
// line is cut there and goes on in the next line; nothing else is lost), so that
// with the page's indent of two a note line is at most 80 columns wide. A line of
// blanks only becomes an empty line. Texts are in the database's form: code page
// 437 bytes, one column each, or UTF-8, whose characters take the columns they show
// in (platform/text/utf8_text.h), a word cut where a character of its own begins.
//   appendWrappedLine(line, lines, kNoteLineWidth, form);
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "paf/paf_file.h"

namespace gedimport {

constexpr size_t kNoteLineWidth = 78;

// Appends the line, wrapped, to the lines.
void appendWrappedLine(std::string_view line, std::vector<std::string>& lines,
                       size_t width = kNoteLineWidth, paf::TextForm form = paf::TextForm::kCp437);

}  // namespace gedimport
