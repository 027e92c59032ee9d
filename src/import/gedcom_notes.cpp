// Joining a note's CONT and CONC lines.
#include "import/gedcom_notes.h"

namespace gedimport {

void appendNoteLines(const GedcomNode& noteText, std::vector<std::string>& lines) {
  lines.emplace_back(noteText.value());
  for (const GedcomNode& part : noteText.children()) {
    if (part.tag() == "CONT") {
      lines.emplace_back(part.value());
    } else if (part.tag() == "CONC") {
      lines.back() += part.value();
    }
  }
}

}  // namespace gedimport
