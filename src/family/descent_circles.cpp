// The circles of descent (see descent_circles.h): Tarjan's strongly connected
// components over the links from each person to his father and mother (the links of
// descent read the other way, which leaves the components as they are), with the
// path of the depth-first walk held in a vector instead of the call stack.
#include "family/descent_circles.h"

#include <algorithm>
#include <cassert>

namespace family {
namespace {

constexpr uint32_t kNoComponent = UINT32_MAX;

// One person on the path of the walk, and which of his parents it goes to next: 0
// his father, 1 his mother, 2 none left.
struct Step {
  uint32_t rin;
  uint8_t next;
};

uint32_t parentOf(const FamilyRelations& relations, uint32_t rin, uint8_t which) {
  Parents parents = relations.parentsOf(rin);
  return which == 0 ? parents.father : parents.mother;
}

}  // namespace

DescentCircles::DescentCircles(const FamilyRelations& relations)
    : component_(size_t{relations.highestRin()} + 1, kNoComponent) {
  const size_t size = component_.size();
  std::vector<uint32_t> order(size, 0);  // when the walk met him; 0 before it has
  std::vector<uint32_t> low(size, 0);    // the earliest met that he reaches, kept held
  std::vector<uint32_t> held;            // met, and his component not known yet
  std::vector<Step> path;
  uint32_t met = 0, components = 0;
  auto meet = [&](uint32_t rin) {
    order[rin] = low[rin] = ++met;
    held.push_back(rin);
    path.push_back({rin, 0});
  };
  for (uint32_t root = 1; root < size; ++root) {
    if (order[root] != 0) continue;
    meet(root);
    while (!path.empty()) {
      uint32_t rin = path.back().rin;
      if (path.back().next < 2) {
        uint32_t parent = parentOf(relations, rin, path.back().next++);
        if (parent == 0) continue;
        if (order[parent] == 0) {
          meet(parent);
        } else if (component_[parent] == kNoComponent) {  // held: on the way back to him
          low[rin] = std::min(low[rin], order[parent]);
        }
        continue;
      }
      path.pop_back();
      if (!path.empty()) low[path.back().rin] = std::min(low[path.back().rin], low[rin]);
      if (low[rin] != order[rin]) continue;
      // He is the first met of a component: it is he and everyone held above him.
      uint32_t taken;
      do {
        assert(!held.empty());
        taken = held.back();
        held.pop_back();
        component_[taken] = components;
      } while (taken != rin);
      ++components;
    }
  }
  assert(held.empty());
}

}  // namespace family
