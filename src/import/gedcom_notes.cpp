// Joining a note's CONT and CONC lines.
#include "import/gedcom_notes.h"

namespace gedimport {
namespace {

std::u32string unescaped(const std::u32string& text) {
  std::u32string out;
  for (size_t i = 0; i < text.size(); ++i) {
    out.push_back(text[i]);
    if (text[i] == '@' && i + 1 < text.size() && text[i + 1] == '@') ++i;
  }
  return out;
}

}  // namespace

void appendNoteLines(const GedcomNode& noteText, std::vector<std::u32string>& lines) {
  lines.push_back(unescaped(noteText.value));
  for (const GedcomNode& part : noteText.children) {
    if (part.tag == "CONT") {
      lines.push_back(unescaped(part.value));
    } else if (part.tag == "CONC") {
      lines.back() += unescaped(part.value);
    }
  }
}

}  // namespace gedimport
