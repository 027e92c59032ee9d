// Reading GEDCOM lines into records: the line grammar, the level rule and the tree.
#include "import/gedcom_lines.h"

#include <optional>

namespace gedimport {
namespace {

constexpr int kDeepestLevel = 99;

bool isBlank(char32_t c) {
  return c == ' ' || c == '\t';
}

bool isTagCharacter(char32_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

struct LineReading {
  std::optional<GedcomNode> node;
  std::string reason;  // why the line is malformed
};

LineReading readLine(std::u32string_view line, int lineNumber) {
  LineReading reading;
  size_t i = 0;
  while (i < line.size() && isBlank(line[i])) ++i;
  GedcomNode node;
  node.lineNumber = lineNumber;
  size_t digits = 0;
  for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i, ++digits) {
    if (node.level <= kDeepestLevel) node.level = node.level * 10 + static_cast<int>(line[i] - '0');
  }
  if (digits == 0) return {std::nullopt, "no level number"};
  if (node.level > kDeepestLevel) return {std::nullopt, "level number too high"};
  if (i >= line.size() || line[i] != ' ') return {std::nullopt, "no tag after the level"};
  while (i < line.size() && line[i] == ' ') ++i;
  if (i < line.size() && line[i] == '@') {
    size_t close = line.find('@', i + 1);
    if (close == std::u32string_view::npos || close == i + 1)
      return {std::nullopt, "bad cross-reference"};
    node.xref = line.substr(i, close + 1 - i);
    if (node.xref.find(' ') != std::u32string::npos) return {std::nullopt, "bad cross-reference"};
    i = close + 1;
    if (i >= line.size() || line[i] != ' ')
      return {std::nullopt, "no tag after the cross-reference"};
    while (i < line.size() && line[i] == ' ') ++i;
  }
  size_t tagStart = i;
  for (; i < line.size() && isTagCharacter(line[i]); ++i) {
    char32_t c = line[i];
    node.tag.push_back(static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c));
  }
  if (i == tagStart) return {std::nullopt, "no tag"};
  if (i < line.size()) {
    if (line[i] != ' ') return {std::nullopt, "bad character in the tag"};
    node.value = line.substr(i + 1);
  }
  reading.node = std::move(node);
  return reading;
}

}  // namespace

const GedcomNode* GedcomNode::child(std::string_view childTag) const {
  for (const GedcomNode& c : children) {
    if (c.tag == childTag) return &c;
  }
  return nullptr;
}

std::u32string_view trimmed(std::u32string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool isPointer(std::u32string_view value) {
  value = trimmed(value);
  return value.size() >= 3 && value.front() == '@' && value.back() == '@' && value[1] != '#' &&
         value.substr(1, value.size() - 2).find_first_of(U"@ ") == std::u32string_view::npos;
}

GedcomFile parseGedcom(std::u32string_view text) {
  GedcomFile file;
  std::vector<GedcomNode*> open;  // the last node of each level, from level 0 down
  int lineNumber = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of(U"\r\n", start);
    if (end == std::u32string_view::npos) end = text.size();
    std::u32string_view line = text.substr(start, end - start);
    start = end + 1;
    if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ++start;
    ++lineNumber;
    if (trimmed(line).empty()) continue;
    LineReading reading = readLine(line, lineNumber);
    if (!reading.node) {
      file.malformed.push_back({lineNumber, reading.reason});
      continue;
    }
    GedcomNode& node = *reading.node;
    if (node.level > static_cast<int>(open.size())) {
      file.malformed.push_back(
          {lineNumber, open.empty() ? "no record of level 0 before it" : "level jumps too deep"});
      continue;
    }
    open.resize(node.level);
    std::vector<GedcomNode>& siblings = open.empty() ? file.records : open.back()->children;
    siblings.push_back(std::move(node));
    open.push_back(&siblings.back());
  }
  return file;
}

}  // namespace gedimport
