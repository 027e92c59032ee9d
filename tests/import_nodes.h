// Test access to the tree of a GEDCOM text: the nodes of a range (the records, or a
// node's children) as a vector that can be counted and indexed.
//   std::vector<const GedcomNode*> records = listOf(file.records());
#pragma once

#include <vector>

#include "import/gedcom_lines.h"

namespace importtest {

inline std::vector<const gedimport::GedcomNode*> listOf(gedimport::NodeRange range) {
  std::vector<const gedimport::GedcomNode*> nodes;
  for (const gedimport::GedcomNode& node : range) nodes.push_back(&node);
  return nodes;
}

}  // namespace importtest
