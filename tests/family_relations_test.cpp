// The family relations read from a database in this process: parents, marriages in
// the order of the chain, children in RIN order, brothers and sisters, who is a
// parent; and what damaged links give (chains that loop or stray, parents' marriages
// and partners that are not there, a header that counts more records than the file
// holds).
#include "family/family_relations.h"

#include <gtest/gtest.h>

#include <vector>

#include "paf/paf_file.h"
#include "paf/paf_writer.h"
#include "support/paf_fixture.h"

namespace {

using testsupport::Person;

std::vector<uint16_t> listOf(std::span<const uint32_t> numbers) {
  return {numbers.begin(), numbers.end()};
}

// Tom (1) married Ann (2), then Eve (3); the chain is written in the other order, so
// that the chain and the marriage numbers disagree. Ann's children 4 and 6, Eve's
// child 5; a childless couple 7 and 8.
struct TwoMarriages {
  paf::PafWriter w;
  uint16_t first, second, childless;
  TwoMarriages() {
    w.addPerson(Person("Tom", "Lee", 'M'));
    w.addPerson(Person("Ann", "Roe"));
    w.addPerson(Person("Eve", "Day"));
    for (int i = 0; i < 3; ++i) w.addPerson(Person("Kid", "Lee"));
    w.addPerson(Person("Sam", "Fox", 'M'));
    w.addPerson(Person("Sue", "Fox"));
    first = w.addMarriage(1, 2);
    second = w.addMarriage(1, 3);
    childless = w.addMarriage(7, 8);
    w.addChild(first, 6);
    w.addChild(second, 5);
    w.addChild(first, 4);
    w.individual(1).firstMarriage = second;
    w.marriage(second).husbandNextMarriage = first;
    w.marriage(first).husbandNextMarriage = 0;
  }
};

TEST(FamilyRelations, ParentsMarriagesChildrenAndSiblingsOfAFamily) {
  TwoMarriages f;
  testsupport::OpenedDatabase db(f.w);
  family::FamilyRelations r = family::readFamilyRelations();
  EXPECT_EQ(r.highestRin(), 8u);
  EXPECT_EQ(listOf(r.marriagesOf(1)), (std::vector<uint16_t>{f.second, f.first}));
  EXPECT_EQ(listOf(r.marriagesOf(2)), std::vector<uint16_t>{f.first});
  EXPECT_EQ(r.spouseIn(f.second, 1), 3);
  EXPECT_EQ(r.spouseIn(f.second, 3), 1);
  EXPECT_EQ(r.spouseIn(f.second, 2), 0);
  EXPECT_EQ(listOf(r.childrenOf(f.first)), (std::vector<uint16_t>{4, 6}));
  EXPECT_EQ(listOf(r.childrenOf(f.second)), std::vector<uint16_t>{5});
  EXPECT_TRUE(r.childrenOf(f.childless).empty());
  EXPECT_EQ(listOf(r.siblingsOf(4)), std::vector<uint16_t>{6});  // not 5, Eve's son
  EXPECT_TRUE(r.siblingsOf(5).empty());
  EXPECT_TRUE(r.siblingsOf(1).empty());
  family::Parents parents = r.parentsOf(6);
  EXPECT_EQ(parents.father, 1);
  EXPECT_EQ(parents.mother, 2);
  for (uint16_t rin : {1, 2, 3}) EXPECT_TRUE(r.isParent(rin)) << rin;
  for (uint16_t rin : {4, 5, 6, 7, 8}) EXPECT_FALSE(r.isParent(rin)) << rin;
}

TEST(FamilyRelations, DamagedLinksGiveWhatTheRecordsHold) {
  TwoMarriages f;
  paf::PafWriter& w = f.w;
  w.marriage(f.first).husbandNextMarriage = f.second;        // Tom's chain loops
  w.individual(7).firstMarriage = f.first;                   // a chain that strays
  w.individual(8).parentsMarriage = 9999;                    // beyond the file
  uint16_t orphan = w.addPerson(Person("Odd", "One", 'M'));  // 9: his own father
  uint16_t own = w.addMarriage(orphan, 0);
  w.addChild(own, orphan);
  uint16_t gone = w.addPerson(Person("", "", 'D'));  // 10: holds no individual
  w.marriage(f.childless).wife = gone;
  w.addChild(f.childless, 4);                          // already Ann's: stays hers
  w.overrideHeaderCount(paf::kIndividualFile, " 12");  // two more than the file holds
  testsupport::OpenedDatabase db(w);
  family::FamilyRelations r = family::readFamilyRelations();
  EXPECT_EQ(listOf(r.marriagesOf(1)), (std::vector<uint16_t>{f.second, f.first}));
  EXPECT_EQ(listOf(r.marriagesOf(7)), std::vector<uint16_t>{f.childless});
  EXPECT_EQ(r.parentsMarriageOf(8), 0);
  EXPECT_EQ(r.parentsOf(orphan).father, orphan);
  EXPECT_TRUE(r.isParent(orphan));
  EXPECT_EQ(listOf(r.siblingsOf(orphan)), std::vector<uint16_t>{});
  EXPECT_FALSE(r.isIndividual(gone));
  EXPECT_EQ(r.spouseIn(f.childless, 7), 0);
  EXPECT_TRUE(r.marriagesOf(gone).empty());
  EXPECT_FALSE(r.isIndividual(11));
  EXPECT_FALSE(r.isIndividual(12));
  EXPECT_TRUE(r.marriagesOf(12).empty());
}

// A woman recorded as the husband of a couple is chained as the husband: her chain
// goes on through the husband's link of that marriage.
TEST(FamilyRelations, AChainFollowsThePartThePersonHasInEachMarriage) {
  paf::PafWriter w;
  uint16_t ruth = w.addPerson(Person("Ruth", "Ash"));
  uint16_t jane = w.addPerson(Person("Jane", "Elm"));
  uint16_t carl = w.addPerson(Person("Carl", "Oak", 'M'));
  uint16_t second = w.addMarriage(carl, ruth);
  uint16_t first = w.addMarriage(ruth, jane);
  w.individual(ruth).firstMarriage = first;
  w.marriage(first).husbandNextMarriage = second;
  w.marriage(second).wifeNextMarriage = 0;
  testsupport::OpenedDatabase db(w);
  family::FamilyRelations r = family::readFamilyRelations();
  EXPECT_EQ(listOf(r.marriagesOf(ruth)), (std::vector<uint16_t>{first, second}));
  EXPECT_EQ(r.spouseIn(first, ruth), jane);
}

}  // namespace
