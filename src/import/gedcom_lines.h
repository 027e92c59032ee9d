// GEDCOM lines and the tree of records they make, held compactly: the file's text is
// kept once (UTF-8, or code page 437 bytes for a code page 437 file), and each line
// becomes a node of 24 bytes that points into it, in file order. A line is "level
// [@xref@] TAG [value]"; lines end in LF, CR LF or CR. A line that does not read so,
// or whose level lies deeper than one below the line before it, is malformed: it is
// kept out of the tree, counted, and the first of them listed with their line
// numbers. Empty lines are passed over. Tags are upper-cased, and the at signs of
// values unescaped: "@@" stands for "@" anywhere in a value of a GEDCOM 5 file, only
// at the start of a value in a GEDCOM 7 file (the header's GEDC.VERS 7.x).
//   GedcomFile file(std::move(text));  for (const GedcomNode& record : file.records())
//   record.tag(); record.value(); record.child("NAME"); record.children();
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "import/utf8.h"

namespace gedimport {

class GedcomNode;

// The nodes one level below a parent, in file order; the range ends at the first
// node that is not deeper than the parent.
class NodeRange {
 public:
  struct End {};
  class Iterator {
   public:
    Iterator(const GedcomNode* node, int parentLevel) : node_(node), parentLevel_(parentLevel) {}
    const GedcomNode& operator*() const { return *node_; }
    const GedcomNode* operator->() const { return node_; }
    Iterator& operator++();  // to the next sibling, over the node's subordinates
    bool operator!=(End) const;

   private:
    const GedcomNode* node_;
    int parentLevel_;
  };

  NodeRange(const GedcomNode* first, int parentLevel) : first_(first), parentLevel_(parentLevel) {}
  Iterator begin() const { return Iterator(first_, parentLevel_); }
  End end() const { return {}; }

 private:
  const GedcomNode* first_;
  int parentLevel_;
};

class GedcomNode {
 public:
  int level() const { return level_; }
  int lineNumber() const { return static_cast<int>(lineNumber_ & ~kTextFlag); }
  std::string_view tag() const { return {value_ - tagBack_, tagLength_}; }
  // With its at signs, "@I1@"; empty when the line has none.
  std::string_view xref() const {
    return xrefBack_ == 0 ? std::string_view() : std::string_view(value_ - xrefBack_, xrefLength_);
  }
  // Everything after the blank that follows the tag, at signs unescaped.
  std::string_view value() const { return {value_, valueLength_}; }
  // True for a value that is a pointer to a record, "@X1@" (a value that began with
  // an escaped at sign is text).
  bool isPointer() const;
  // True for GEDCOM 7's pointer to nothing, "@VOID@".
  bool isVoidPointer() const;
  NodeRange children() const { return NodeRange(this + 1, level_); }
  // The first child with the tag, or nullptr.
  const GedcomNode* child(std::string_view childTag) const;

 private:
  friend class GedcomFile;
  static constexpr uint32_t kTextFlag = 0x80000000u;  // in lineNumber_: an escaped value

  const char* value_ = nullptr;
  uint32_t valueLength_ = 0;
  uint32_t lineNumber_ = 0;
  uint16_t tagBack_ = 0;   // the tag begins this many bytes before the value
  uint16_t xrefBack_ = 0;  // likewise the cross-reference; 0 when there is none
  uint16_t xrefLength_ = 0;
  uint8_t tagLength_ = 0;
  int8_t level_ = -1;  // -1 marks the end of the nodes
};

inline bool NodeRange::Iterator::operator!=(End) const {
  return node_->level() > parentLevel_;
}

struct MalformedLine {
  int lineNumber;
  const char* reason;
};

// Malformed lines kept with their numbers; the rest are only counted.
constexpr size_t kKeptMalformedLines = 100;

class GedcomFile {
 public:
  explicit GedcomFile(std::string text, TextForm form = TextForm::kUtf8);
  // The nodes point into the text the object holds: it is neither copied nor moved.
  GedcomFile(const GedcomFile&) = delete;
  GedcomFile& operator=(const GedcomFile&) = delete;

  // The lines of level 0 with their subordinates.
  NodeRange records() const { return NodeRange(nodes_.data(), -1); }
  TextForm form() const { return form_; }
  bool isVersion7() const { return version7_; }
  // The first kKeptMalformedLines malformed lines, and how many there are in all.
  const std::vector<MalformedLine>& malformed() const { return malformed_; }
  size_t malformedCount() const { return malformedCount_; }

 private:
  void addLine(char* line, size_t size, uint32_t lineNumber);
  void addMalformed(uint32_t lineNumber, const char* reason);
  void readVersion();

  std::string text_;
  TextForm form_;
  std::vector<GedcomNode> nodes_;  // every line in file order, then one end mark
  std::vector<MalformedLine> malformed_;
  size_t malformedCount_ = 0;
  int depth_ = 0;  // the next line's level may be 0 to depth_
  bool version7_ = false;
  bool versionRead_ = false;
};

// The text without blanks and tabs at either end.
std::string_view trimmed(std::string_view text);
// Trimmed, in upper case (ASCII letters only): for keywords and enumerations.
std::string upperTrimmed(std::string_view text);

}  // namespace gedimport
