// The pass that finds the living people, in this process: against the rule taken
// literally (every latest birth year lowered by each of its bounds until nothing
// changes) on small random families with circles, deaths, records marked "D" and
// contradictory dates, and on shapes that a family file does not have but a damaged
// one may: a line of descent as long as a database can hold, dated at either end,
// closed into a circle, and with a mother who is also her son's remote ancestor.
#include "privacy/living_people.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <vector>

#include "family/family_relations.h"
#include "format/paf_format.h"
#include "paf/paf_records.h"
#include "paf/paf_writer.h"
#include "support/paf_fixture.h"

namespace {

using paf::PafWriter;
using testsupport::Person;

constexpr uint16_t kPeople = 65535;

// Person k is the only child of person k + 1; person 1, the youngest, born in 2000.
PafWriter longestLine() {
  PafWriter w;
  for (uint32_t k = 1; k <= kPeople; ++k) w.addPerson(Person("", "Line", 'M'));
  w.individual(1).birthDate = paf::packDate(2000);
  for (uint32_t k = 1; k < kPeople; ++k) {
    w.addChild(w.addMarriage(static_cast<uint16_t>(k + 1), 0), static_cast<uint16_t>(k));
  }
  return w;
}

TEST(LivingPeople, EveryGenerationOfTheLongestLineIsFifteenYearsOlder) {
  testsupport::OpenedDatabase db(longestLine());
  std::vector<bool> living = privacy::findLivingPeople(family::readFamilyRelations(), 1926);
  ASSERT_EQ(living.size(), kPeople + 1u);
  for (uint32_t k = 1; k <= kPeople; ++k) {
    // Person k is born by 2000 - 15 (k - 1): above 1926 for k up to 5.
    ASSERT_EQ(living[k], k <= 5) << k;
  }
}

// Closed into a circle above the youngest (the eldest a son of the youngest's
// father), the line takes no bound from a child round the circle: the father is born
// by 1985, from his son born in 2000 off the circle, and each one round the circle
// 80 years after his father at most, all living. (The bounds from children taken
// round the circle would hold everyone there at the floor, 80 years before the
// cutoff, and show him.)
TEST(LivingPeople, ALineClosedIntoACircleTakesNoBoundFromAChildRoundIt) {
  PafWriter w = longestLine();
  w.addChild(w.addMarriage(2, 0), kPeople);  // the eldest a son of the youngest's father
  {
    testsupport::OpenedDatabase db(w);
    std::vector<bool> living = privacy::findLivingPeople(family::readFamilyRelations(), 1926);
    for (uint32_t k = 1; k <= kPeople; ++k) ASSERT_TRUE(living[k]) << k;
  }
  // The youngest born in 1850: his father by 1835, the eldest, that father's son
  // round the circle, by 1915, and everyone between them living.
  w.individual(1).birthDate = paf::packDate(1850);
  {
    testsupport::OpenedDatabase db(w);
    std::vector<bool> living = privacy::findLivingPeople(family::readFamilyRelations(), 1926);
    for (uint32_t k = 1; k <= kPeople; ++k) ASSERT_EQ(living[k], k > 2 && k < kPeople) << k;
  }
  // Undated, the same circle is unknown all round: everyone living.
  w.individual(1).birthDate = paf::PafDate();
  testsupport::OpenedDatabase db(w);
  std::vector<bool> living = privacy::findLivingPeople(family::readFamilyRelations(), 1926);
  for (uint32_t k = 1; k <= kPeople; ++k) ASSERT_TRUE(living[k]) << k;
}

// Dated at the top instead, the line is 80 years younger a generation downwards: the
// eldest born in 1000, the twelfth generation below him by 1960.
TEST(LivingPeople, EveryGenerationBelowADatedEldestIsEightyYearsYounger) {
  PafWriter w = longestLine();
  w.individual(1).birthDate = paf::PafDate();
  w.individual(kPeople).birthDate = paf::packDate(1000);
  testsupport::OpenedDatabase db(w);
  std::vector<bool> living = privacy::findLivingPeople(family::readFamilyRelations(), 1926);
  for (uint32_t k = 1; k <= kPeople; ++k) ASSERT_EQ(living[k], kPeople - k >= 12) << k;
}

// A mother who is also her son's ancestor eight generations up: the bounds go round
// that circle, 40 years lower each time, until the floor stops them. The son, born
// in 2000, is living by his own date; everyone else is held at or below the cutoff.
TEST(LivingPeople, AParentWhoIsAlsoARemoteAncestorEndsAtTheFloor) {
  PafWriter w = longestLine();
  w.marriage(w.individual(1).parentsMarriage).wife = 9;
  testsupport::OpenedDatabase db(w);
  std::vector<bool> living = privacy::findLivingPeople(family::readFamilyRelations(), 1926);
  for (uint32_t k = 1; k <= kPeople; ++k) ASSERT_EQ(living[k], k == 1) << k;
}

// A man recorded both 3,002 and 16,011 generations above the same descendant (a line
// of his descendants that comes back up to him through a line of that descendant's
// ancestors), the top of a line of 40,000 undated forebears from one born in 1000:
// the bounds round that circle come down 5 years a round from more than 3,000,000,
// until the floor stops them. Then the man is held at the floor, the line down from
// him 80 years younger a generation, the line up from the descendant 15 years older
// a generation but not below the floor; the forebears are held at the floor too.
TEST(LivingPeople, ACircleOfContradictoryGenerationsEndsWhereTheFloorStopsIt) {
  constexpr uint32_t kDown = 3002, kUp = 16011, kCircle = kDown + kUp, kForebears = 40000;
  constexpr int kFloor = 1926 - 80;
  // c(i), i from 0 to kCircle - 1: c(i + 1) is the father of c(i) up to c(kUp), the
  // man; then each is the father of the next, down to c(kCircle) = c(0).
  auto c = [](uint32_t i) { return static_cast<uint16_t>(i % kCircle + 1); };
  PafWriter w;
  for (uint32_t k = 1; k <= kCircle + kForebears; ++k) w.addPerson(Person("", "Circle", 'M'));
  w.addChild(w.addMarriage(c(1), c(kCircle - 1)), c(0));
  for (uint32_t i = 1; i < kUp; ++i) w.addChild(w.addMarriage(c(i + 1), 0), c(i));
  for (uint32_t i = kUp + 1; i < kCircle; ++i) w.addChild(w.addMarriage(c(i - 1), 0), c(i));
  uint16_t below = c(kUp);
  for (uint32_t k = kCircle + 1; k <= kCircle + kForebears; ++k) {
    w.addChild(w.addMarriage(static_cast<uint16_t>(k), 0), below);
    below = static_cast<uint16_t>(k);
  }
  w.individual(below).birthDate = paf::packDate(1000);
  testsupport::OpenedDatabase db(w);
  std::vector<bool> living = privacy::findLivingPeople(family::readFamilyRelations(), 1926);
  for (uint32_t i = 0; i <= kUp; ++i) {
    int latest = std::max(kFloor + 80 * int{kDown} - 15 * int(i), kFloor);
    ASSERT_EQ(living[c(i)], latest > 1926) << i;
  }
  for (uint32_t i = kUp + 1; i < kCircle; ++i) {
    ASSERT_EQ(living[c(i)], kFloor + 80 * int(i - kUp) > 1926) << i;
  }
  for (uint32_t k = kCircle + 1; k <= kCircle + kForebears; ++k) ASSERT_FALSE(living[k]) << k;
}

// The rule as written: every latest birth year starts unknown, above every year, and
// each round lowers it by every bound below it, until a round changes nothing. His
// own bounds: his birth, his marriages less 15, his death and each spouse's less 15.
// A child who is also an ancestor of the parent (by the transitive closure of who
// is whose parent) bounds him not. Every round but the last lowers a year by one at
// least, and the years stay between the lowest own bound or the floor and the
// highest own bound plus 80 years a person (years are at most 4095 + 255): a family
// of 12 settles in fewer than 12 * 6000 rounds, and one that does not is a fault.
// A record marked "D" is living.
std::vector<bool> livingByTheRule(PafWriter& w, int cutoff) {
  constexpr int kNone = INT_MAX;
  auto yearOf = [](const paf::PafDate& date) {
    format::DateFields f = format::dateFields(date);
    return f.year > 0 && f.qualifier != format::kAfter ? f.year + f.addend : kNone;
  };
  const uint16_t people = w.individualCount(), marriages = w.marriageCount();
  auto isPerson = [&](uint16_t rin) {
    return rin >= 1 && rin <= people && w.individual(rin).sex != 'D';
  };
  auto names = [&](uint16_t m, uint16_t rin) {
    return m >= 1 && m <= marriages && (w.marriage(m).husband == rin || w.marriage(m).wife == rin);
  };
  auto isParentOf = [&](uint16_t parent, uint16_t child) {
    return isPerson(parent) && isPerson(child) &&
           names(w.individual(child).parentsMarriage, parent);
  };
  // ancestor[a][b]: a is an ancestor of b.
  std::vector<std::vector<bool>> ancestor(people + 1, std::vector<bool>(people + 1, false));
  for (uint16_t a = 1; a <= people; ++a) {
    for (uint16_t b = 1; b <= people; ++b) ancestor[a][b] = isParentOf(a, b);
  }
  for (uint16_t via = 1; via <= people; ++via) {
    for (uint16_t a = 1; a <= people; ++a) {
      for (uint16_t b = 1; b <= people; ++b) {
        if (ancestor[a][via] && ancestor[via][b]) ancestor[a][b] = true;
      }
    }
  }
  std::vector<int> own(people + 1, kNone), bound(people + 1, kNone);
  for (uint16_t rin = 1; rin <= people; ++rin) {
    own[rin] = yearOf(w.individual(rin).birthDate);
    bound[rin] = yearOf(w.individual(rin).deathDate);
    for (uint16_t m = 1; m <= marriages; ++m) {
      if (!names(m, rin)) continue;
      int year = yearOf(w.marriage(m).marriageDate);
      if (year != kNone) own[rin] = std::min(own[rin], year - 15);
      uint16_t spouse = w.marriage(m).husband == rin ? w.marriage(m).wife : w.marriage(m).husband;
      int died = isPerson(spouse) && spouse != rin ? yearOf(w.individual(spouse).deathDate) : kNone;
      if (died != kNone) bound[rin] = std::min(bound[rin], died - 15);
    }
    bound[rin] = std::min(bound[rin], own[rin]);
  }
  std::vector<int> latest(people + 1, kNone);
  bool changed = true;
  for (int round = 0; changed; ++round) {
    if (round == 12 * 6000) {
      ADD_FAILURE() << "the rule did not settle";
      break;
    }
    changed = false;
    auto lower = [&](uint16_t rin, int bound) {
      if (bound < latest[rin]) latest[rin] = bound, changed = true;
    };
    for (uint16_t rin = 1; rin <= people; ++rin) {
      if (!isPerson(rin)) continue;
      lower(rin, bound[rin]);
      for (uint16_t child = 1; child <= people; ++child) {
        if (isParentOf(rin, child) && child != rin && !ancestor[child][rin] &&
            latest[child] != kNone) {
          lower(rin, std::max(latest[child] - 15, cutoff - 80));
        }
      }
      for (uint16_t parent = 1; parent <= people; ++parent) {
        if (isParentOf(parent, rin) && latest[parent] != kNone) lower(rin, latest[parent] + 80);
      }
    }
  }
  std::vector<bool> living(people + 1, false);
  for (uint16_t rin = 1; rin <= people; ++rin) {
    const paf::IndividualRecord& person = w.individual(rin);
    bool recorded = !format::formatDate(person.deathDate).empty();
    for (uint16_t piece : person.deathPlace.pieces) recorded = recorded || piece != 0;
    bool young =
        latest[rin] == kNone || latest[rin] > cutoff || (own[rin] != kNone && own[rin] > cutoff);
    living[rin] = person.sex == 'D' || (isPerson(rin) && !recorded && young);
  }
  return living;
}

TEST(LivingPeople, AgreesWithTheRuleOnRandomFamilies) {
  std::mt19937 random(20261222);
  auto below = [&](unsigned n) { return static_cast<unsigned>(random() % n); };
  auto someDate = [&]() {
    switch (below(6)) {
      case 0: return paf::PafDate();
      case 1: return paf::packDate(1850 + below(170), 0, 0, below(4));     // any qualifier
      case 2: return paf::packDate(1850 + below(170), 0, 0, 2, below(2));  // dual years
      case 3: return paf::packDate(0, 0, 0, 1);                            // "ABT " alone
      case 4: return paf::packDate(1600 + below(300));  // long ago: far below the cutoff
      default: return paf::packDate(1880 + below(140));
    }
  };
  for (int family = 0; family < 400; ++family) {
    SCOPED_TRACE(family);
    PafWriter w;
    unsigned people = 1 + below(12);
    for (unsigned i = 0; i < people; ++i) {
      Person person("", "X", below(9) == 0 ? 'D' : 'M');
      person.birthDate = someDate();
      if (below(2) == 0) person.deathDate = someDate();
      if (below(8) == 0) person.deathPlace[below(4)] = "Deceased";
      w.addPerson(person);
    }
    unsigned marriages = below(8);
    for (unsigned i = 0; i < marriages; ++i) {
      w.addMarriage(static_cast<uint16_t>(below(people + 2)),
                    static_cast<uint16_t>(below(people + 2)),
                    below(3) == 0 ? someDate() : paf::PafDate());
    }
    for (unsigned rin = 1; rin <= people; ++rin) {
      w.individual(static_cast<uint16_t>(rin)).parentsMarriage =
          static_cast<uint16_t>(below(marriages + 2));
    }
    testsupport::OpenedDatabase db(w);
    family::FamilyRelations relations = family::readFamilyRelations();
    for (int cutoff : {1850, 1926, 1990}) {
      ASSERT_EQ(privacy::findLivingPeople(relations, cutoff), livingByTheRule(w, cutoff)) << cutoff;
    }
  }
}

// Relations of more people and families than a database holds (a family model's):
// the numbers are taken whole, never as their low 16 bits, which here name dead
// people and another family.
TEST(LivingPeople, NumbersBeyond16BitsAreTakenWhole) {
  constexpr uint32_t kChild = 70000, kFather = 65537, kFamily = 70000;
  std::vector<family::PersonFacts> people(kChild + 1);
  std::vector<family::MarriageFacts> marriages(kFamily + 1);
  auto present = [&](uint32_t rin, char sex) -> family::PersonFacts& {
    people[rin].present = true;
    people[rin].sex = sex;
    return people[rin];
  };
  present(kChild, 'F').birthDate = paf::packDate(2001);
  people[kChild].parentsMarriage = kFamily;
  present(kFather, 'M');
  for (uint32_t low : {kChild & 0xFFFF, kFather & 0xFFFF})
    present(low, 'M').deathDate = paf::packDate(1900);
  marriages[kFamily].present = true;
  marriages[kFamily].husband = kFather;
  marriages[kFamily & 0xFFFF].present = true;  // childless, of nobody here
  family::FamilyRelations relations(std::move(people), std::move(marriages));
  EXPECT_EQ(relations.parentsOf(kChild).father, kFather);
  ASSERT_EQ(relations.childrenOf(kFamily).size(), 1u);
  EXPECT_EQ(relations.childrenOf(kFamily)[0], kChild);
  EXPECT_TRUE(relations.isParent(kFather));

  std::vector<bool> living = privacy::findLivingPeople(relations, 1926);
  ASSERT_EQ(living.size(), kChild + 1);
  EXPECT_TRUE(living[kChild]);
  EXPECT_TRUE(living[kFather]);  // born by 1986 at the latest, after the cutoff
  EXPECT_FALSE(living[kChild & 0xFFFF]);
  EXPECT_FALSE(living[kFather & 0xFFFF]);
}

}  // namespace
