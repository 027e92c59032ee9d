// One GEDCOM record as the conversion reads it: the lines of it that are kept (the
// record's own line, its names, events, restrictions), each a node that knows its
// level, tag and value, in file order. The tree holds copies of their texts and is
// filled line by line while the record is read; a subtree taken in can be given
// back (an event that turns out to have no date or place). Lists that can be long
// (links, notes) are not kept here but read as they come (record_builder.h).
//   tree.clear(); tree.add(line); ... tree.finish(); tree.root().child("NAME");
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "import/input/gedcom_lines.h"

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
  uint64_t lineNumber() const { return number_; }
  std::string_view tag() const { return text(tag_, tagLength_); }
  // The tag's number (kOther for a tag the importer does not read).
  TagId id() const { return id_; }
  // With its at signs, "@I1@"; empty when the line has none.
  std::string_view xref() const { return text(xref_, xrefLength_); }
  // Everything after the blank that follows the tag, at signs unescaped.
  std::string_view value() const { return text(value_, valueLength_); }
  bool isPointer() const;
  bool isVoidPointer() const;
  NodeRange children() const { return NodeRange(this + 1, level_); }
  // The first child with the tag, or nullptr.
  const GedcomNode* child(std::string_view childTag) const;
  const GedcomNode* child(TagId childTag) const;

 private:
  friend class RecordTree;
  std::string_view text(uint32_t at, uint32_t length) const {
    return std::string_view(texts_->data() + at, length);
  }

  const std::string* texts_ = nullptr;
  uint64_t number_ = 0;
  uint32_t xref_ = 0, xrefLength_ = 0, tag_ = 0, tagLength_ = 0, value_ = 0, valueLength_ = 0;
  int level_ = -1;  // -1 marks the end of the nodes
  TagId id_ = TagId::kOther;
  bool escaped_ = false;
};

inline bool NodeRange::Iterator::operator!=(End) const {
  return node_->level() > parentLevel_;
}

class RecordTree {
 public:
  struct Mark {
    size_t nodes, texts;
  };
  void clear();
  void add(const GedcomLine& line);
  Mark mark() const { return {nodes_.size(), texts_.size()}; }
  // Gives back every node added since the mark.
  void backTo(Mark mark);
  // Ends the tree (after the last add); root() is then the record's line.
  void finish();
  bool empty() const { return nodes_.empty(); }
  const GedcomNode& root() const { return nodes_.front(); }
  // The last node added.
  const GedcomNode& last() const { return nodes_.back(); }

 private:
  std::string texts_;
  std::vector<GedcomNode> nodes_;
};

}  // namespace gedimport
