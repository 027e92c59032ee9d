// Reading GEDCOM lines into nodes: the line grammar, the level rule, the escapes of
// at signs and the version that decides them.
#include "import/gedcom_lines.h"

#include <algorithm>
#include <cstring>

namespace gedimport {
namespace {

constexpr int kDeepestLevel = 99;
constexpr size_t kLongestTag = 255;
constexpr size_t kFarthestValue = 65535;  // from the tag or cross-reference

static_assert(sizeof(GedcomNode) == 24, "a node per line must stay small");

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

bool isTagCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// An upper bound of the nodes: the lines that are not empty (each begins after a line
// end, or at the start, with a character that is none).
size_t countLines(std::string_view text) {
  size_t lines = 0;
  bool atStart = true;
  for (char c : text) {
    bool lineEnd = c == '\n' || c == '\r';
    lines += atStart && !lineEnd;
    atStart = lineEnd;
  }
  return lines;
}

// Where a line, its cross-reference, tag and value lie, as offsets into it.
struct LineParts {
  int level = 0;
  size_t xref = 0, xrefLength = 0;  // no cross-reference: xrefLength 0
  size_t tag = 0, tagLength = 0;
  size_t value = 0, valueLength = 0;
};

// Reads the line into parts; the result is nullptr, or why the line is malformed.
const char* readParts(std::string_view line, LineParts& parts) {
  size_t i = 0;
  while (i < line.size() && isBlank(line[i])) ++i;
  size_t digits = 0;
  for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i, ++digits) {
    if (parts.level <= kDeepestLevel) parts.level = parts.level * 10 + (line[i] - '0');
  }
  if (digits == 0) return "no level number";
  if (parts.level > kDeepestLevel) return "level number too high";
  if (i >= line.size() || line[i] != ' ') return "no tag after the level";
  while (i < line.size() && line[i] == ' ') ++i;
  if (i < line.size() && line[i] == '@') {
    size_t close = line.find('@', i + 1);
    if (close == std::string_view::npos || close == i + 1) return "bad cross-reference";
    parts.xref = i;
    parts.xrefLength = close + 1 - i;
    if (line.substr(i, parts.xrefLength).find(' ') != std::string_view::npos) {
      return "bad cross-reference";
    }
    i = close + 1;
    if (i >= line.size() || line[i] != ' ') return "no tag after the cross-reference";
    while (i < line.size() && line[i] == ' ') ++i;
  }
  parts.tag = i;
  while (i < line.size() && isTagCharacter(line[i])) ++i;
  parts.tagLength = i - parts.tag;
  if (parts.tagLength == 0) return "no tag";
  parts.value = i;
  if (i < line.size()) {
    if (line[i] != ' ') return "bad character in the tag";
    parts.value = i + 1;
    parts.valueLength = line.size() - parts.value;
  }
  if (parts.tagLength > kLongestTag) return "tag too long";
  if (parts.valueLength > UINT32_MAX) return "line too long";
  return nullptr;
}

// Unescapes the value in place; true when it began with an escaped at sign (so it is
// text, never a pointer). GEDCOM 7 escapes only a leading at sign.
bool unescapeValue(char* line, LineParts& parts, bool version7) {
  char* value = line + parts.value;
  bool escaped = parts.valueLength >= 2 && value[0] == '@' && value[1] == '@';
  if (version7) {
    if (escaped) {
      ++parts.value;
      --parts.valueLength;
    }
    return escaped;
  }
  char* end = value + parts.valueLength;
  char* at = std::find(value, end, '@');
  if (at == end) return false;
  char* out = at;
  for (char* in = at; in < end; ++in) {
    *out++ = *in;
    if (*in == '@' && in + 1 < end && in[1] == '@') ++in;
  }
  parts.valueLength = static_cast<size_t>(out - value);
  return escaped;
}

}  // namespace

NodeRange::Iterator& NodeRange::Iterator::operator++() {
  int level = node_->level();
  ++node_;
  while (node_->level() > level) ++node_;
  return *this;
}

bool GedcomNode::isPointer() const {
  if (lineNumber_ & kTextFlag) return false;
  std::string_view text = trimmed(value());
  return text.size() >= 3 && text.front() == '@' && text.back() == '@' && text[1] != '#' &&
         text.substr(1, text.size() - 2).find_first_of("@ ") == std::string_view::npos;
}

bool GedcomNode::isVoidPointer() const {
  return isPointer() && trimmed(value()) == "@VOID@";
}

const GedcomNode* GedcomNode::child(std::string_view childTag) const {
  for (const GedcomNode& c : children()) {
    if (c.tag() == childTag) return &c;
  }
  return nullptr;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string upperTrimmed(std::string_view text) {
  std::string upper(trimmed(text));
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

GedcomFile::GedcomFile(std::string text, TextForm form) : text_(std::move(text)), form_(form) {
  nodes_.reserve(countLines(text_) + 1);
  char* data = text_.data();
  const size_t size = text_.size();
  // The next LF and CR at or after the line's start, each found once.
  size_t nextLf = 0, nextCr = 0;
  auto find = [&](char c, size_t from) {
    const void* at = from < size ? std::memchr(data + from, c, size - from) : nullptr;
    return at == nullptr ? size : static_cast<size_t>(static_cast<const char*>(at) - data);
  };
  nextLf = find('\n', 0);
  nextCr = find('\r', 0);
  uint32_t lineNumber = 0;
  for (size_t start = 0; start < size;) {
    if (nextLf < start) nextLf = find('\n', start);
    if (nextCr < start) nextCr = find('\r', start);
    size_t end = std::min(nextLf, nextCr);
    addLine(data + start, end - start, ++lineNumber);
    start = end + 1;
    if (end + 1 < size && data[end] == '\r' && data[end + 1] == '\n') ++start;
  }
  nodes_.emplace_back();  // the end mark
}

void GedcomFile::addLine(char* line, size_t size, uint32_t lineNumber) {
  std::string_view text(line, size);
  if (trimmed(text).empty()) return;
  LineParts parts;
  if (const char* reason = readParts(text, parts)) return addMalformed(lineNumber, reason);
  if (parts.level > depth_) {
    return addMalformed(lineNumber,
                        depth_ == 0 ? "no record of level 0 before it" : "level jumps too deep");
  }
  for (size_t i = parts.tag; i < parts.tag + parts.tagLength; ++i) {
    if (line[i] >= 'a' && line[i] <= 'z') line[i] = static_cast<char>(line[i] - 'a' + 'A');
  }
  // The header is whole when the next record begins: its version rules the rest.
  if (parts.level == 0 && !nodes_.empty() && !versionRead_) readVersion();
  bool escaped = unescapeValue(line, parts, version7_);
  if (parts.value - (parts.xrefLength ? parts.xref : parts.tag) > kFarthestValue) {
    return addMalformed(lineNumber, "line too long before its value");
  }
  depth_ = parts.level + 1;
  GedcomNode& node = nodes_.emplace_back();
  node.value_ = line + parts.value;
  node.valueLength_ = static_cast<uint32_t>(parts.valueLength);
  node.lineNumber_ = (lineNumber & ~GedcomNode::kTextFlag) | (escaped ? GedcomNode::kTextFlag : 0);
  node.tagBack_ = static_cast<uint16_t>(parts.value - parts.tag);
  node.tagLength_ = static_cast<uint8_t>(parts.tagLength);
  node.xrefBack_ = static_cast<uint16_t>(parts.xrefLength ? parts.value - parts.xref : 0);
  node.xrefLength_ = static_cast<uint16_t>(parts.xrefLength);
  node.level_ = static_cast<int8_t>(parts.level);
}

void GedcomFile::addMalformed(uint32_t lineNumber, const char* reason) {
  if (malformed_.size() < kKeptMalformedLines) {
    malformed_.push_back({static_cast<int>(lineNumber), reason});
  }
  ++malformedCount_;
}

// HEAD.GEDC.VERS, read from the nodes so far (the header's, no end mark after them).
void GedcomFile::readVersion() {
  versionRead_ = true;
  if (nodes_.front().tag() != "HEAD") return;
  bool inGedc = false;
  for (size_t i = 1; i < nodes_.size(); ++i) {
    const GedcomNode& node = nodes_[i];
    if (node.level() == 1) inGedc = node.tag() == "GEDC";
    if (inGedc && node.level() == 2 && node.tag() == "VERS") {
      version7_ = trimmed(node.value()).substr(0, 2) == "7.";
      return;
    }
  }
}

}  // namespace gedimport
