// The circles of descent in a family's relations: a link of descent, from a parent
// to his child, lies on a circle when the child is also an ancestor of the parent, by
// any path (someone recorded as his own father, two men each recorded as the other's
// son, a line of descent that comes back to where it began). Such a link joins two
// people of one strongly connected component of the graph of parents and children;
// the components are found once, by Tarjan's algorithm run with a stack of its own
// (no recursion, however long the lines), in one walk over the people: linear time,
// a few bytes a person.
//   DescentCircles circles(relations);
//   circles.onCircle(parent, child)  for a parent and his child
#pragma once

#include <cstdint>
#include <vector>

#include "family/family_relations.h"

namespace family {

class DescentCircles {
 public:
  explicit DescentCircles(const FamilyRelations& relations);

  // For a parent and his child: true when the child is also an ancestor of the
  // parent (the child himself included: a man recorded as his own father).
  bool onCircle(uint32_t parent, uint32_t child) const {
    return component_[parent] == component_[child];
  }

 private:
  std::vector<uint32_t> component_;  // index RIN: the component he is in
};

}  // namespace family
