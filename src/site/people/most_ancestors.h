// The person with the most known ancestors, the first chart's when --person names
// none: each person's distinct ancestors counted (a walk up from him that visits
// each ancestor once, so a family that is its own ancestor ends), the lowest RIN
// among equals. The walks are taken in the order of an upper bound of each count
// (the sum over the parents of their bound and one, from the first generation down;
// everyone in or below a loop has the bound of everyone), and stop once no bound left
// can beat the best count found.
//   uint32_t rin = mostAncestors(relations, rins);
#pragma once

#include <cstdint>
#include <vector>

#include "family/family_relations.h"

namespace site {

// rins: the people to choose among, in RIN order; 0 when there are none.
uint32_t mostAncestors(const family::FamilyRelations& relations, const std::vector<uint32_t>& rins);

}  // namespace site
