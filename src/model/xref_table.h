// The cross-references of a file while its records are read into the model: each
// xref is given a number, its symbol, the first time it is seen, as a record's own
// or in a pointer, so that a pointer can be kept before its record comes; the
// records define their symbols as they come (the first record of an xref keeps
// it), and the pointers are resolved once the file has been read
// (link_resolution.h). Until then a pointer is kept in the model's own fields as
// kPointer plus its symbol. Each kind of record has a table of its own, and a
// pointer's line says which kind it names (a FAMS a family, a SOUR a source, ...):
// so a pointer to a record of another kind names none, and files that number their
// records of each kind from 1 ("@I1@", "@F1@", "@S1@") keep every table compact.
//   uint32_t s = table.symbolOf(Target::kFamily, "@F1@");  table.define(Target::kFamily, s, 0);
//   table.find(Target::kFamily, s)
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "model/family_model.h"
#include "platform/text/text_index.h"

namespace model {

// Marks an index that is a pointer's symbol until the pointers are resolved.
constexpr Index kPointer = 0x80000000u;

enum class Target : uint8_t { kIndividual, kFamily, kSource, kNote, kMedia, kRepository };
constexpr size_t kTargets = 6;

class XrefTable {
 public:
  // The symbol of the xref among the records of the kind (from 1); 0 once the table
  // holds as many as a symbol can number (no file of this world comes near).
  uint32_t symbolOf(Target kind, std::string_view xref);
  // The symbol of an xref seen already, else 0.
  uint32_t symbolSeen(Target kind, std::string_view xref) const {
    return tables_[static_cast<size_t>(kind)].index.find(xref);
  }
  // False when the symbol was defined already (by an earlier record of the kind).
  bool define(Target kind, uint32_t symbol, Index index);
  // The index of the record the symbol names, or kNone.
  Index find(Target kind, uint32_t symbol) const;

 private:
  struct Table {
    platform::TextIndex index;
    std::vector<Index> definitions;  // by symbol - 1; kNone: not defined
  };
  std::array<Table, kTargets> tables_;
};

}  // namespace model
