// The tables of cross-references (see xref_table.h).
#include "model/xref_table.h"

namespace model {

uint32_t XrefTable::symbolOf(Target kind, std::string_view xref) {
  Table& table = tables_[static_cast<size_t>(kind)];
  // 0 means not found, which is why symbols start at 1.
  if (uint32_t symbol = table.index.find(xref)) return symbol;
  if (table.definitions.size() >= kPointer - 1) return 0;
  table.definitions.push_back(kNone);
  // Taken after the push, the size is the new symbol: the first xref gets 1 and slot 0.
  auto symbol = static_cast<uint32_t>(table.definitions.size());
  table.index.add(xref, symbol);
  return symbol;
}

bool XrefTable::define(Target kind, uint32_t symbol, Index index) {
  Table& table = tables_[static_cast<size_t>(kind)];
  if (symbol == 0 || symbol > table.definitions.size()) return false;
  Index& definition = table.definitions[symbol - 1];
  // The earlier record stays in place; the caller learns of the duplicate from the false.
  if (definition != kNone) return false;
  definition = index;
  return true;
}

Index XrefTable::find(Target kind, uint32_t symbol) const {
  const Table& table = tables_[static_cast<size_t>(kind)];
  // An invalid symbol and one never defined both give kNone.
  if (symbol == 0 || symbol > table.definitions.size()) return kNone;
  return table.definitions[symbol - 1];
}

}  // namespace model
