// The order of the facts and the age at death (see fact_order.h).
#include "site/pages/model/fact_order.h"

#include <algorithm>

namespace site {
namespace {

// 0 birth, 1 christening, 2 the rest, 3 death, 4 burial.
int groupOf(std::string_view tag) {
  // The numbers are sort keys: factOrder compares them before any date, so a burial dated before
  // the death still comes after it.
  if (tag == "BIRT") return 0;
  if (tag == "CHR" || tag == "BAPM") return 1;
  if (tag == "DEAT") return 3;
  if (tag == "BURI" || tag == "CREM") return 4;
  return 2;
}

const model::Fact* factWithTag(const model::Individual& person, std::string_view tag) {
  for (const model::Fact& fact : person.facts) {
    if (fact.tag == tag && !fact.withheld) return &fact;
  }
  return nullptr;
}

}  // namespace

std::vector<uint32_t> factOrder(const model::List<model::Fact>& facts) {
  std::vector<uint32_t> order(facts.size());
  for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  // Stable, so facts that compare equal keep the file's order.
  std::stable_sort(order.begin(), order.end(), [&facts](uint32_t a, uint32_t b) {
    const model::Fact& x = facts[a];
    const model::Fact& y = facts[b];
    int gx = groupOf(x.tag), gy = groupOf(y.tag);
    if (gx != gy) return gx < gy;
    if (x.date.hasYear() != y.date.hasYear()) return x.date.hasYear();
    return x.date.earliest < y.date.earliest;
  });
  return order;
}

int yearsBetween(int32_t from, int32_t to) {
  int years = to / 10000 - from / 10000;
  // A year not yet complete is taken off: from 18500301 to 19200201 is 70 by the years, but 0201
  // is before 0301, so 69. A day before from gives a negative result, which ageAtDeath relies on.
  if (to % 10000 < from % 10000) --years;
  return years;
}

std::string ageAtDeath(const model::Individual& person) {
  const model::Fact* birth = factWithTag(person, "BIRT");
  const model::Fact* death = factWithTag(person, "DEAT");
  if (birth == nullptr || death == nullptr || !birth->date.hasYear() || !death->date.hasYear()) {
    return "";
  }
  if (birth->date.latest == 0 || death->date.latest == 0) return "";
  // The least age runs from the latest birth to the earliest death, the most from the earliest
  // birth to the latest death. Born 18500101 to 18501231 and died 19200615 gives 69 and 70, "aged
  // 69 or 70".
  int least = yearsBetween(birth->date.latest, death->date.earliest);
  int most = yearsBetween(birth->date.earliest, death->date.latest);
  if (most < 0) return "";
  // Ranges that overlap can make the least negative: birth and death both somewhere in 1900 give
  // -1 and 0, shown as "aged 0".
  least = std::max(least, 0);
  if (least == most) return "aged " + std::to_string(most);
  const char* between = most - least == 1 ? " or " : " to ";
  return "aged " + std::to_string(least) + between + std::to_string(most);
}

}  // namespace site
