// The cross-references of a file while its records are read into the model: each
// xref is given a number, its symbol, the first time it is seen, as a record's own
// or in a pointer, so that a pointer can be kept before its record comes; the
// records define their symbols as they come (the first record of an xref keeps
// it), and the pointers are resolved once the file has been read
// (link_resolution.h). Until then a pointer is kept in the model's own fields as
// kPointer plus its symbol.
//   uint32_t s = table.symbolOf("@F1@");  table.define(s, Target::kFamily, 0);
//   table.find(s, Target::kFamily)
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "model/family_model.h"
#include "platform/text/text_index.h"

namespace model {

// Marks an index that is a pointer's symbol until the pointers are resolved.
constexpr Index kPointer = 0x80000000u;

enum class Target : uint8_t { kNone, kIndividual, kFamily, kSource, kNote, kMedia, kRepository };

class XrefTable {
 public:
  // The symbol of the xref (from 1); 0 once the table holds as many as a symbol
  // can number (no file of this world comes near).
  uint32_t symbolOf(std::string_view xref);
  // The symbol of an xref seen already, else 0.
  uint32_t symbolSeen(std::string_view xref) const { return index_.find(xref); }
  // False when the symbol was defined already (by a record of any kind).
  bool define(uint32_t symbol, Target kind, Index index);
  // The index of the record of that kind the symbol names, or kNone.
  Index find(uint32_t symbol, Target kind) const;
  // What kind of record the symbol names (kNone: none).
  Target kindOf(uint32_t symbol) const;

 private:
  struct Definition {
    Target kind = Target::kNone;
    Index index = kNone;
  };
  platform::TextIndex index_;
  std::vector<Definition> definitions_;  // by symbol - 1
};

}  // namespace model
