// Builds the shape of a benchmark database (see family_tree.h): the ancestry of the
// youngest generation by generation upward, then the relatives who are no ancestors.
#include "family_tree.h"

#include <algorithm>
#include <array>
#include <deque>

namespace bench {
namespace {

// Percent of a generation's ancestors whose parents are known.
int parentsKnownPercent(int generation) {
  if (generation < 4) return 98;
  if (generation < 10) return 94;
  return 90;
}

class TreeBuilder {
 public:
  TreeBuilder(int size, RandomSource& random) : size_(size), random_(random) {}

  FamilyTree build() {
    addPerson(random_.chance(50) ? 'M' : 'F', 0, random_.between(1988, 1996), true);
    buildAncestry();
    addSecondMarriages();
    addSiblings();
    return std::move(tree_);
  }

 private:
  int addPerson(char sex, int generation, int birthYear, bool ancestor) {
    tree_.people.push_back({sex, generation, birthYear, -1, ancestor});
    spouse_.push_back(-1);
    return static_cast<int>(tree_.people.size()) - 1;
  }
  int remaining() const { return size_ - static_cast<int>(tree_.people.size()); }
  // Nobody but the youngest is born in his year or later.
  int lastAncestorBirth() const { return tree_.people[tree_.youngest].birthYear - 1; }

  // One generation up at a time: every ancestor whose parents are known gets a couple
  // of the next generation, a new one while the cap allows, else one that already
  // has an ancestor child (a cousin marriage further down).
  void buildAncestry() {
    const int ancestorTarget = size_ * 42 / 100;
    const int coupleCap = std::max(4, size_ / 32);
    std::vector<int> current = {tree_.youngest};
    for (int generation = 0;; ++generation) {
      std::vector<int> known;
      for (int person : current)
        if (random_.chance(parentsKnownPercent(generation))) known.push_back(person);
      random_.shuffle(known);
      int budget = (ancestorTarget - static_cast<int>(tree_.people.size())) / 2;
      if (budget <= 0 || known.empty()) break;
      if (budget < static_cast<int>(known.size()) && budget < coupleCap) known.resize(budget);
      current = addParentGeneration(known, generation + 1, coupleCap);
    }
  }

  std::vector<int> addParentGeneration(const std::vector<int>& children, int generation,
                                       int coupleCap) {
    const size_t first = tree_.couples.size();
    std::vector<int> parents;
    for (int child : children) {
      bool full = tree_.couples.size() - first >= static_cast<size_t>(coupleCap);
      bool collapse = generation > 4 && tree_.couples.size() > first && random_.chance(3);
      if ((full || collapse) && joinExistingCouple(child, first)) continue;
      if (full) continue;  // no couple fits: his parents stay unknown
      int couple = newCouple(generation, tree_.people[child].birthYear);
      linkChild(couple, child);
      parents.push_back(tree_.couples[couple].husband);
      parents.push_back(tree_.couples[couple].wife);
    }
    return parents;
  }

  int newCouple(int generation, int childBirth) {
    TreeCouple couple;
    couple.year = childBirth - random_.between(1, 9);
    couple.husband = addPerson('M', generation, couple.year - random_.between(21, 34), true);
    couple.wife = addPerson('F', generation, couple.year - random_.between(18, 29), true);
    spouse_[couple.husband] = couple.wife;
    spouse_[couple.wife] = couple.husband;
    tree_.couples.push_back(couple);
    return static_cast<int>(tree_.couples.size()) - 1;
  }

  // Of a few couples of this generation, the one whose children were born nearest to
  // this child; never the couple of his own spouse (no marriage of siblings).
  bool joinExistingCouple(int child, size_t first) {
    int spouse = spouse_[child];
    int forbidden = spouse >= 0 ? tree_.people[spouse].parents : -1;
    int birth = tree_.people[child].birthYear;
    int best = -1;
    for (int attempt = 0; attempt < 6; ++attempt) {
      int candidate = static_cast<int>(first + random_.below(tree_.couples.size() - first));
      if (candidate == forbidden) continue;
      int distance = std::abs(tree_.couples[candidate].year - birth);
      if (best < 0 || distance < std::abs(tree_.couples[best].year - birth)) best = candidate;
    }
    if (best < 0 || std::abs(tree_.couples[best].year - birth) > 25) return false;
    linkChild(best, child);
    return true;
  }

  void linkChild(int couple, int child) {
    tree_.people[child].parents = couple;
    tree_.couples[couple].children.push_back(child);
  }

  // About one ancestor in ten married twice; the other spouse is no ancestor, and
  // their children are half-siblings of the line.
  void addSecondMarriages() {
    const size_t ancestralCouples = tree_.couples.size();
    for (size_t c = 0; c < ancestralCouples && remaining() > 8; ++c) {
      for (int side = 0; side < 2; ++side) {
        if (!random_.chance(10)) continue;
        const TreeCouple& ancestral = tree_.couples[c];
        int partner = side == 0 ? ancestral.husband : ancestral.wife;
        int generation = tree_.people[partner].generation;
        int offset = random_.chance(50) ? -random_.between(3, 12) : random_.between(4, 15);
        int year = ancestral.year + offset;
        int other = addPerson(side == 0 ? 'F' : 'M', generation,
                              std::min(year - random_.between(19, 30), lastAncestorBirth()), false);
        TreeCouple second;
        second.husband = side == 0 ? partner : other;
        second.wife = side == 0 ? other : partner;
        second.year = year;
        tree_.couples.push_back(second);
        int couple = static_cast<int>(tree_.couples.size()) - 1;
        for (int n = random_.between(0, 3); n > 0; --n) addChild(couple, year);
      }
    }
  }

  // The rest of the database: brothers and sisters of the ancestors, a quarter of
  // them married to someone outside the line. Families differ widely in size.
  void addSiblings() {
    std::vector<int> families;
    for (size_t c = 0; c < tree_.couples.size(); ++c)
      if (tree_.people[tree_.couples[c].husband].ancestor) families.push_back(static_cast<int>(c));
    while (remaining() > 0) {
      random_.shuffle(families);
      for (int couple : families) {
        for (int n = random_.between(0, 4); n > 0 && remaining() > 0; --n) {
          int child = addChild(couple, tree_.couples[couple].year);
          if (remaining() > 0 && random_.chance(25)) marryOutside(child);
        }
        if (remaining() == 0) break;
      }
    }
  }

  int addChild(int couple, int marriageYear) {
    int generation = tree_.people[tree_.couples[couple].husband].generation - 1;
    int birth = std::min(marriageYear + random_.between(1, 22), lastAncestorBirth());
    int child = addPerson(random_.chance(51) ? 'M' : 'F', generation, birth, false);
    linkChild(couple, child);
    return child;
  }

  void marryOutside(int person) {
    const TreePerson p = tree_.people[person];  // a copy: addPerson may move the people
    char sex = p.sex == 'M' ? 'F' : 'M';
    int spouse =
        addPerson(sex, p.generation,
                  std::min(p.birthYear + random_.between(-6, 6), lastAncestorBirth()), false);
    TreeCouple couple;
    couple.husband = p.sex == 'M' ? person : spouse;
    couple.wife = p.sex == 'M' ? spouse : person;
    couple.year = p.birthYear + random_.between(19, 32);
    tree_.couples.push_back(couple);
  }

  int size_;
  RandomSource& random_;
  FamilyTree tree_;
  std::vector<int> spouse_;  // per person: the partner of his ancestral couple
};

// The person at a chart position (1..31) above the subject, or -1; the walk stops
// at anyone between subject and position who was placed on an earlier chart.
int ancestorAt(const FamilyTree& tree, const std::vector<bool>& placed, int subject, int position) {
  int top = 1;
  while (top * 2 <= position) top *= 2;
  int current = subject;
  for (int bit = top / 2, step = 0; bit > 0; bit /= 2, ++step) {
    if (step > 0 && placed[current]) return -1;
    int couple = tree.people[current].parents;
    if (couple < 0) return -1;
    current = (position & bit) ? tree.couples[couple].wife : tree.couples[couple].husband;
    if (current < 0) return -1;
  }
  return current;
}

}  // namespace

FamilyTree buildFamilyTree(int size, RandomSource& random) {
  return TreeBuilder(size, random).build();
}

int estimateCharts(const FamilyTree& tree) {
  std::vector<bool> placed(tree.people.size(), false);
  std::deque<int> queue = {tree.youngest};
  int charts = 0;
  while (!queue.empty()) {
    int subject = queue.front();
    queue.pop_front();
    ++charts;
    std::array<int, 16> found{};
    for (int position = 1; position <= 15; ++position) {
      int person = ancestorAt(tree, placed, subject, position);
      found[position] = person;
      if (person < 0 || (position > 1 && placed[person]) || position < 8) continue;
      if (ancestorAt(tree, placed, subject, 2 * position) >= 0 ||
          ancestorAt(tree, placed, subject, 2 * position + 1) >= 0)
        queue.push_back(person);
    }
    for (int position = 1; position <= 15; ++position)
      if (found[position] >= 0) placed[found[position]] = true;
  }
  return charts;
}

}  // namespace bench
