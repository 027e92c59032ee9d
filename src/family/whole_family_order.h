// The subjects of a whole-family run (pedchart -a) after the cascade from the start
// person: the first individual (lowest RIN) not yet placed on a chart who is nobody's
// parent (no marriage naming him has a child), and once none is left, the first
// individual not yet placed. Placements only grow, so each of the two passes moves
// forward through the RINs once. Who is placed is the caller's to say.
//   WholeFamilyOrder order(relations); while ((rin = order.next(isPlaced)) != 0) ...
#pragma once

#include <cstdint>
#include <functional>

#include "family/family_relations.h"

namespace family {

class WholeFamilyOrder {
 public:
  explicit WholeFamilyOrder(const FamilyRelations& relations) : relations_(relations) {}

  // The next subject, or 0 when every individual is placed.
  uint32_t next(const std::function<bool(uint32_t rin)>& isPlaced);

 private:
  const FamilyRelations& relations_;
  bool parentsToo_ = false;  // the second pass: everyone not yet placed
  uint32_t nextRin_ = 1;
};

}  // namespace family
