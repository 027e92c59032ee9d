// The kept lines of a record as a tree of nodes over one string of their texts.
#include "import/input/record_tree.h"

namespace gedimport {
namespace {

bool isPointerValue(std::string_view value, bool escaped) {
  if (escaped) return false;
  std::string_view text = trimmed(value);
  return text.size() >= 3 && text.front() == '@' && text.back() == '@' && text[1] != '#' &&
         text.substr(1, text.size() - 2).find_first_of("@ ") == std::string_view::npos;
}

}  // namespace

bool GedcomLine::isPointer() const {
  return isPointerValue(value, escaped);
}

// "@VOID@" is a pointer unless its at sign was escaped.
bool GedcomLine::isVoidPointer() const {
  return !escaped && trimmed(value) == "@VOID@";
}

NodeRange::Iterator& NodeRange::Iterator::operator++() {
  int level = node_->level();
  ++node_;
  while (node_->level() > level) ++node_;
  return *this;
}

bool GedcomNode::isPointer() const {
  return isPointerValue(value(), escaped_);
}

bool GedcomNode::isVoidPointer() const {
  return !escaped_ && trimmed(value()) == "@VOID@";
}

const GedcomNode* GedcomNode::child(std::string_view childTag) const {
  for (const GedcomNode& c : children()) {
    if (c.tag() == childTag) return &c;
  }
  return nullptr;
}

const GedcomNode* GedcomNode::child(TagId childTag) const {
  for (const GedcomNode& c : children()) {
    if (c.id() == childTag) return &c;
  }
  return nullptr;
}

void RecordTree::clear() {
  texts_.clear();
  nodes_.clear();
}

void RecordTree::add(const GedcomLine& line) {
  GedcomNode& node = nodes_.emplace_back();
  node.texts_ = &texts_;
  node.number_ = line.number;
  node.level_ = line.level;
  node.id_ = line.id;
  node.escaped_ = line.escaped;
  // A parsed line holds its xref, tag and value in this order in one text: that
  // stretch is copied at once, and each part is found in it.
  const char* from = line.xref.empty() ? line.tag.data() : line.xref.data();
  const char* to = line.value.data() + line.value.size();
  bool inOrder = from <= line.tag.data() && line.tag.data() + line.tag.size() <= to &&
                 line.value.data() >= line.tag.data() + line.tag.size();
  size_t base = texts_.size();
  auto put = [&](std::string_view text, uint32_t& at, uint32_t& length) {
    length = static_cast<uint32_t>(text.size());
    if (!inOrder) {
      at = static_cast<uint32_t>(texts_.size());
      texts_ += text;
    } else {
      at = static_cast<uint32_t>(base + (text.empty() ? 0 : text.data() - from));
    }
  };
  put(line.xref, node.xref_, node.xrefLength_);
  put(line.tag, node.tag_, node.tagLength_);
  put(line.value, node.value_, node.valueLength_);
  if (inOrder) texts_.append(from, static_cast<size_t>(to - from));
}

void RecordTree::backTo(Mark mark) {
  nodes_.resize(mark.nodes);
  texts_.resize(mark.texts);
}

void RecordTree::finish() {
  nodes_.emplace_back();  // the end mark
  for (GedcomNode& node : nodes_) node.texts_ = &texts_;
}

}  // namespace gedimport
