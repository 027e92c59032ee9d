// The circles of descent read from a database in this process: on a table of small
// families, every link from a parent to his child is on a circle exactly when the
// child is also an ancestor of the parent; and a line as long as a database can hold,
// closed into a circle, is walked without recursion.
#include "family/descent_circles.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "family/family_relations.h"
#include "paf/paf_writer.h"
#include "support/paf_fixture.h"

namespace {

using testsupport::Person;

struct Parentage {
  uint16_t child, father, mother;
};

struct CirclesCase {
  const char* what;
  uint16_t people;
  std::vector<Parentage> parentage;
  std::set<std::pair<uint16_t, uint16_t>> onCircle;  // (parent, child)
};

class DescentCircles : public testing::TestWithParam<CirclesCase> {};

TEST_P(DescentCircles, ALinkIsOnACircleWhenTheChildIsAlsoAnAncestorOfTheParent) {
  const CirclesCase& c = GetParam();
  paf::PafWriter w;
  for (uint16_t rin = 1; rin <= c.people; ++rin) w.addPerson(Person("", "Line", 'M'));
  for (const Parentage& p : c.parentage) w.addChild(w.addMarriage(p.father, p.mother), p.child);
  testsupport::OpenedDatabase db(w);
  family::FamilyRelations relations = family::readFamilyRelations();
  family::DescentCircles circles(relations);
  std::set<std::pair<uint16_t, uint16_t>> found;
  for (uint16_t child = 1; child <= c.people; ++child) {
    family::Parents parents = relations.parentsOf(child);
    for (uint16_t parent : {parents.father, parents.mother}) {
      if (parent != 0 && circles.onCircle(parent, child)) found.insert({parent, child});
    }
  }
  EXPECT_EQ(found, c.onCircle);
}

const CirclesCase kCirclesCases[] = {
    {"NoParentsAtAll", 3, {}, {}},
    {"ThreeGenerations", 4, {{1, 2, 3}, {2, 4, 0}}, {}},
    {"HisOwnFather", 2, {{1, 1, 2}}, {{1, 1}}},
    {"HisOwnMother", 2, {{1, 2, 1}}, {{1, 1}}},
    {"TwoMenEachTheOthersSon", 3, {{1, 2, 0}, {2, 1, 0}, {3, 2, 0}}, {{1, 2}, {2, 1}}},
    {"ALineThatComesBackToItsStart",
     5,
     {{1, 2, 0}, {2, 3, 0}, {3, 4, 0}, {4, 1, 0}, {5, 3, 0}},
     {{2, 1}, {3, 2}, {4, 3}, {1, 4}}},
    // A mother who is also her son's ancestor three generations up: two lines of
    // descent meet, but none comes back.
    {"AnAncestorByTwoLines", 4, {{1, 2, 4}, {2, 3, 0}, {3, 4, 0}}, {}},
    {"TwoCirclesJoinedByALine",
     5,
     {{1, 2, 0}, {2, 1, 0}, {3, 1, 0}, {4, 3, 5}, {5, 4, 0}},
     {{1, 2}, {2, 1}, {5, 4}, {4, 5}}},
};
INSTANTIATE_TEST_SUITE_P(Cases, DescentCircles, testing::ValuesIn(kCirclesCases),
                         [](const auto& info) { return info.param.what; });

// Person k the only child of person k + 1, and the eldest a son of the youngest:
// one circle of 65,535 people, every link on it.
TEST(DescentCirclesOfADatabase, TheLongestCircleIsOneCircle) {
  constexpr uint32_t kPeople = 65535;
  paf::PafWriter w;
  for (uint32_t k = 1; k <= kPeople; ++k) w.addPerson(Person("", "Line", 'M'));
  for (uint32_t k = 1; k <= kPeople; ++k) {
    w.addChild(w.addMarriage(static_cast<uint16_t>(k % kPeople + 1), 0), static_cast<uint16_t>(k));
  }
  testsupport::OpenedDatabase db(w);
  family::FamilyRelations relations = family::readFamilyRelations();
  family::DescentCircles circles(relations);
  for (uint32_t k = 1; k <= kPeople; ++k) ASSERT_TRUE(circles.onCircle(k % kPeople + 1, k)) << k;
}

}  // namespace
