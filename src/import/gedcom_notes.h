// The lines of a note: the NOTE line's own text (or the note record it points to)
// and its CONT lines, each beginning a new line, and CONC lines, each continuing
// the line before it.
//   appendNoteLines(noteText, lines);
#pragma once

#include <string>
#include <vector>

#include "import/gedcom_lines.h"

namespace gedimport {

// Appends the lines of the note whose text begins in the node (an inline NOTE or a
// note record), in the file's text form.
void appendNoteLines(const GedcomNode& noteText, std::vector<std::string>& lines);

}  // namespace gedimport
