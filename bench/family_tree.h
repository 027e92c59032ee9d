// The shape of a benchmark database: who is whose child, who married whom, and the
// years, before any name or place is chosen. The ancestry of the youngest person
// doubles per generation until a generation reaches the cap of its population; from
// there on several children of one couple are ancestors (cousin marriages, pedigree
// collapse), so ancestors repeat. Siblings, second marriages and the spouses of
// siblings fill the database up to its size.
//   FamilyTree tree = buildFamilyTree(size, random); estimateCharts(tree);
#pragma once

#include <vector>

#include "random_source.h"

namespace bench {

struct TreePerson {
  char sex = 'F';
  int generation = 0;  // 0 is the youngest's generation, 1 his parents', ...
  int birthYear = 0;
  int parents = -1;  // index of the parents' couple, -1 unknown
  bool ancestor = false;
};

struct TreeCouple {
  int husband = -1;
  int wife = -1;
  int year = 0;  // year of the marriage
  std::vector<int> children;
};

struct FamilyTree {
  std::vector<TreePerson> people;
  std::vector<TreeCouple> couples;
  int youngest = 0;
};

// Exactly `size` people, any number (make_database takes at most 65535).
FamilyTree buildFamilyTree(int size, RandomSource& random);

// The number of charts a cascade from the youngest makes (the walk stops at anyone
// placed on an earlier chart), to tune the shape without running the program.
int estimateCharts(const FamilyTree& tree);

}  // namespace bench
