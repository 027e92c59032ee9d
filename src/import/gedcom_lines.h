// GEDCOM lines and the tree of records they make. A line is "level [@xref@] TAG
// [value]"; lines end in LF, CR LF or CR. A line that does not read so, or whose
// level lies deeper than one below the line before it, is malformed: it is kept
// out of the tree and listed with its line number. Empty lines are passed over.
//   GedcomFile file = parseGedcom(text); file.records; file.malformed;
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gedimport {

struct GedcomNode {
  int level = 0;
  int lineNumber = 0;
  std::u32string xref;   // with its at signs, "@I1@"; empty when the line has none
  std::string tag;       // upper case
  std::u32string value;  // everything after the blank that follows the tag
  std::vector<GedcomNode> children;

  // The first child with the tag, or nullptr.
  const GedcomNode* child(std::string_view childTag) const;
};

struct MalformedLine {
  int lineNumber;
  std::string reason;
};

struct GedcomFile {
  std::vector<GedcomNode> records;  // the lines of level 0 with their subordinates
  std::vector<MalformedLine> malformed;
};

GedcomFile parseGedcom(std::u32string_view text);

// The text without blanks and tabs at either end.
std::u32string_view trimmed(std::u32string_view text);
// True for a value that is a pointer to a record, "@X1@".
bool isPointer(std::u32string_view value);

}  // namespace gedimport
