// The person with the most known ancestors (see most_ancestors.h).
#include "site/people/most_ancestors.h"

#include <algorithm>
#include <array>
#include <cassert>

namespace site {
namespace {

// Finds the person with the most distinct ancestors without walking every pedigree. pedigreeOf
// copies the parent links into tables indexed by RIN, upperBounds derives from them a number that
// no one's count can exceed, and mostAncestors walks up from people in falling order of that bound
// until nobody left can win.
struct Pedigree {
  std::vector<std::array<uint32_t, 2>> parents;  // index RIN; 0 for none
  std::vector<std::vector<uint32_t>> children;   // index RIN
};

Pedigree pedigreeOf(const family::FamilyRelations& relations, const std::vector<uint32_t>& rins) {
  Pedigree pedigree;
  size_t size = size_t{relations.highestRin()} + 1;
  pedigree.parents.assign(size, {0, 0});
  pedigree.children.resize(size);
  for (uint32_t rin : rins) {
    if (rin >= size) continue;
    family::Parents parents = relations.parentsOf(rin);
    // A parent outside the tables becomes 0, and one person given as both parents is kept once, so
    // the later steps can index and count without checking again.
    uint32_t father = parents.father < size ? parents.father : 0;
    uint32_t mother = parents.mother < size && parents.mother != father ? parents.mother : 0;
    pedigree.parents[rin] = {father, mother};
    for (uint32_t parent : {father, mother}) {
      if (parent != 0) pedigree.children[parent].push_back(rin);
    }
  }
  return pedigree;
}

// An upper bound of each count, from the first generation down (Kahn's order);
// those left in or below a loop get the count of everyone.
std::vector<uint32_t> upperBounds(const Pedigree& pedigree, uint32_t everyone) {
  size_t size = pedigree.parents.size();
  std::vector<uint8_t> waiting(size, 0);
  std::vector<uint32_t> bound(size, everyone);
  std::vector<uint32_t> ready;
  for (size_t rin = 1; rin < size; ++rin) {
    for (uint32_t parent : pedigree.parents[rin]) waiting[rin] += parent != 0;
    if (waiting[rin] == 0) ready.push_back(static_cast<uint32_t>(rin));
  }
  for (size_t at = 0; at < ready.size(); ++at) {
    uint32_t rin = ready[at];
    uint64_t sum = 0;
    for (uint32_t parent : pedigree.parents[rin]) {
      if (parent != 0) sum += uint64_t{bound[parent]} + 1;
    }
    // Shared ancestors are counted once per path, so this can exceed the true count: two parents
    // with the same two parents have bound 2 each, giving 3 + 3 = 6 for 4 distinct ancestors. The
    // cap comes before the narrowing, so the sum cannot overflow.
    bound[rin] = static_cast<uint32_t>(std::min<uint64_t>(sum, everyone));
    for (uint32_t child : pedigree.children[rin]) {
      // A child is ready only when his last parent's bound is final; in a loop that never happens.
      if (--waiting[child] == 0) ready.push_back(child);
    }
  }
  return bound;
}

}  // namespace

uint32_t mostAncestors(const family::FamilyRelations& relations,
                       const std::vector<uint32_t>& rins) {
  if (rins.empty()) return 0;
  Pedigree pedigree = pedigreeOf(relations, rins);
  std::vector<uint32_t> bound = upperBounds(pedigree, relations.highestRin());
  std::vector<uint32_t> order = rins;
  std::stable_sort(order.begin(), order.end(),
                   [&bound](uint32_t a, uint32_t b) { return bound[a] > bound[b]; });
  // Numbering the walks from 1 saves clearing this table between them.
  std::vector<uint32_t> seen(pedigree.parents.size(), 0);  // the walk that last saw him
  std::vector<uint32_t> stack;
  uint32_t best = rins.front();
  uint32_t bestCount = 0;
  uint32_t walk = 0;
  for (uint32_t rin : order) {
    // With a best count of 4, a bound of 3 ends the search, as later bounds are no higher. A bound
    // of 4 is worth a walk only for a lower RIN, which would win the tie.
    if (bound[rin] < bestCount || (bound[rin] == bestCount && rin > best)) {
      if (bound[rin] < bestCount) break;
      continue;
    }
    ++walk;
    uint32_t count = 0;
    stack.assign(1, rin);
    while (!stack.empty()) {
      uint32_t person = stack.back();
      stack.pop_back();
      for (uint32_t parent : pedigree.parents[person]) {
        if (parent == 0 || seen[parent] == walk) continue;
        // The person walked from is not marked at the start, so in a loop he is counted once as
        // his own ancestor.
        seen[parent] = walk;
        ++count;
        stack.push_back(parent);
      }
    }
    assert(count <= bound[rin]);
    if (count > bestCount || (count == bestCount && rin < best)) {
      best = rin;
      bestCount = count;
    }
  }
  return best;
}

}  // namespace site
