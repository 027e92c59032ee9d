// The pass that finds the living people, in this process, on shapes that a family
// file does not have but a damaged one may: a line of descent as long as a database
// can hold, and the same line closed into a circle.
#include "privacy/living_people.h"

#include <gtest/gtest.h>

#include <vector>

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
  std::vector<bool> living = privacy::findLivingPeople(1926);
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
    std::vector<bool> living = privacy::findLivingPeople(1926);
    for (uint32_t k = 1; k <= kPeople; ++k) ASSERT_FALSE(living[k]) << k;
  }
  // Undated, the same circle is unknown all round: everyone living.
  w.individual(1).birthDate = paf::PafDate();
  testsupport::OpenedDatabase db(w);
  std::vector<bool> living = privacy::findLivingPeople(1926);
  for (uint32_t k = 1; k <= kPeople; ++k) ASSERT_TRUE(living[k]) << k;
}

}  // namespace
