// The pass that finds the living people, in this process: against the rule taken
// literally (latest birth years lowered from children to parents until nothing
// changes, a year at or below the cutoff final) on small random families with
// circles, and on shapes that a family file does not have but a damaged one may: a
// line of descent as long as a database can hold, and the same line closed into a
// circle.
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

TEST(LivingPeople, ALineClosedIntoACircleIsEndlesslyOld) {
  PafWriter w = longestLine();
  w.addChild(w.addMarriage(1, 0), kPeople);  // the eldest a son of the youngest
  {
    testsupport::OpenedDatabase db(w);
    std::vector<bool> living = privacy::findLivingPeople(family::readFamilyRelations(), 1926);
    for (uint32_t k = 1; k <= kPeople; ++k) ASSERT_FALSE(living[k]) << k;
  }
  // Undated, the same circle is unknown all round: everyone living.
  w.individual(1).birthDate = paf::PafDate();
  testsupport::OpenedDatabase db(w);
  std::vector<bool> living = privacy::findLivingPeople(family::readFamilyRelations(), 1926);
  for (uint32_t k = 1; k <= kPeople; ++k) ASSERT_TRUE(living[k]) << k;
}

// The rule as written, by repeating it until nothing changes.
std::vector<bool> livingByTheRule(PafWriter& w, int cutoff) {
  constexpr int kNone = INT_MAX;
  auto yearOf = [](const paf::PafDate& date) {
    format::DateFields f = format::dateFields(date);
    return f.year > 0 && f.qualifier != format::kAfter ? f.year + f.addend : kNone;
  };
  uint16_t people = w.individualCount();
  auto isPerson = [&](uint16_t rin) {
    return rin >= 1 && rin <= people && w.individual(rin).sex != 'D';
  };
  std::vector<int> latest(people + 1, kNone);
  for (uint16_t rin = 1; rin <= people; ++rin) latest[rin] = yearOf(w.individual(rin).birthDate);
  for (uint16_t m = 1; m <= w.marriageCount(); ++m) {
    int year = yearOf(w.marriage(m).marriageDate);
    for (uint16_t spouse : {w.marriage(m).husband, w.marriage(m).wife}) {
      if (year != kNone && isPerson(spouse)) latest[spouse] = std::min(latest[spouse], year - 15);
    }
  }
  for (bool changed = true; changed;) {
    changed = false;
    for (uint16_t child = 1; child <= people; ++child) {
      uint16_t m = w.individual(child).parentsMarriage;
      if (!isPerson(child) || m == 0 || m > w.marriageCount() || latest[child] == kNone) continue;
      for (uint16_t parent : {w.marriage(m).husband, w.marriage(m).wife}) {
        if (!isPerson(parent)) continue;
        bool final = latest[parent] != kNone && latest[parent] <= cutoff;
        if (!final && latest[child] - 15 < latest[parent]) {
          latest[parent] = latest[child] - 15;
          changed = true;
        }
      }
    }
  }
  std::vector<bool> living(people + 1, false);
  for (uint16_t rin = 1; rin <= people; ++rin) {
    bool recorded = !format::formatDate(w.individual(rin).deathDate).empty();
    living[rin] = isPerson(rin) && !recorded && (latest[rin] == kNone || latest[rin] > cutoff);
  }
  return living;
}

TEST(LivingPeople, AgreesWithTheRuleOnRandomFamilies) {
  std::mt19937 random(20261222);
  auto below = [&](unsigned n) { return static_cast<unsigned>(random() % n); };
  auto someDate = [&]() {
    switch (below(5)) {
      case 0: return paf::PafDate();
      case 1: return paf::packDate(1850 + below(170), 0, 0, below(4));     // any qualifier
      case 2: return paf::packDate(1850 + below(170), 0, 0, 2, below(2));  // dual years
      case 3: return paf::packDate(0, 0, 0, 1);                            // "ABT " alone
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
    ASSERT_EQ(privacy::findLivingPeople(family::readFamilyRelations(), 1926),
              livingByTheRule(w, 1926));
  }
}

}  // namespace
