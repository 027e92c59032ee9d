// The table of cross-references (see xref_table.h).
#include "model/xref_table.h"

namespace model {

uint32_t XrefTable::symbolOf(std::string_view xref) {
  if (uint32_t symbol = index_.find(xref)) return symbol;
  if (definitions_.size() >= kPointer - 1) return 0;
  definitions_.emplace_back();
  auto symbol = static_cast<uint32_t>(definitions_.size());
  index_.add(xref, symbol);
  return symbol;
}

bool XrefTable::define(uint32_t symbol, Target kind, Index index) {
  if (symbol == 0 || symbol > definitions_.size()) return false;
  Definition& definition = definitions_[symbol - 1];
  if (definition.kind != Target::kNone) return false;
  definition = {kind, index};
  return true;
}

Index XrefTable::find(uint32_t symbol, Target kind) const {
  if (symbol == 0 || symbol > definitions_.size()) return kNone;
  const Definition& definition = definitions_[symbol - 1];
  return definition.kind == kind ? definition.index : kNone;
}

Target XrefTable::kindOf(uint32_t symbol) const {
  if (symbol == 0 || symbol > definitions_.size()) return Target::kNone;
  return definitions_[symbol - 1].kind;
}

}  // namespace model
