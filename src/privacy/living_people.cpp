// The pass that finds the living (see living_people.h): every person's latest birth
// year, lowered from his own bound (his own dates and the deaths of his own and of
// his spouses; unknown, above every year, where there is none) by the bounds that
// his parents and children give him until none lowers anything, to the largest set
// of years that meets every bound at once, on any records, however they contradict
// each other. It reads the family relations only, and keeps a few bytes a person.
#include "privacy/living_people.h"

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <utility>
#include <vector>

#include "family/descent_circles.h"
#include "family/family_relations.h"
#include "format/paf_format.h"
#include "paf/paf_records.h"
#include "privacy/current_year.h"

namespace privacy {
namespace {

constexpr int32_t kUnknown = INT32_MAX;
// Below every year: 65,535 parents' bounds added to it stay far below any year.
constexpr int32_t kEndlesslyEarly = INT32_MIN / 4;

// The year a date gives: none without a year or for "after" a year; a dual date's
// second year.
int32_t yearOf(const paf::PafDate& date) {
  format::DateFields fields = format::dateFields(date);
  if (fields.year <= 0 || fields.qualifier == format::kAfter) return kUnknown;
  return fields.year + fields.addend;
}

// His own dates: the smallest of his birth year and his marriages' years less a
// generation.
int32_t ownDates(const family::FamilyRelations& relations, uint32_t rin) {
  int32_t bound = yearOf(relations.person(rin).birthDate);
  for (uint32_t m : relations.marriagesOf(rin)) {
    int32_t year = yearOf(relations.marriage(m).date);
    if (year != kUnknown) bound = std::min(bound, year - kGenerationYears);
  }
  return bound;
}

// The bound that deaths give him: the year of his own death, and that of each
// spouse's less a generation (one marries while one's spouse lives). A marriage
// that names him as both partners names no spouse.
int32_t deathBound(const family::FamilyRelations& relations, uint32_t rin) {
  int32_t bound = yearOf(relations.person(rin).deathDate);
  for (uint32_t m : relations.marriagesOf(rin)) {
    uint32_t spouse = relations.spouseIn(m, rin);
    if (spouse == 0 || spouse == rin) continue;
    int32_t year = yearOf(relations.person(spouse).deathDate);
    if (year != kUnknown) bound = std::min(bound, year - kGenerationYears);
  }
  return bound;
}

bool deathRecorded(const family::PersonFacts& person) {
  return person.deathPlaceRecorded || !format::formatDate(person.deathDate).empty();
}

// The latest birth years, index RIN. A queue holds the people whose year fell; each
// one taken from it lowers, where it can, his parents (to his year less 15, but not
// below the floor, 80 years before the cutoff; not a parent of whom he is also an
// ancestor, along a link of descent that lies on a circle) and his children (to his
// year plus 80). The result is the largest set of years that meets every bound:
// each year set is a bound, so by induction every such set lies at or below the
// years held (the bounds only grow with the years they come from); and when the
// queue is empty every bound holds, since each was tried after the last fall of the
// year it comes from.
//
// Why it ends. Years are whole numbers and only fall. None falls below the lowest of
// the floor and the own bounds: a bound from a child is never below the floor, one
// from a parent is 80 years above a year that is not below it. None is first set
// above the highest own bound or the floor plus 80 years for each person: it is set
// from a year set before it, at most 80 years higher or at the floor. With n people
// and S years between those two, at most n (S + 1) people are taken from the queue.
// Records that agree with each other need far fewer: the queue is taken in order,
// so the tightest bound, which comes along a chain of relatives that meets nobody
// twice, reaches everyone within n rounds of the queue. Records that contradict each
// other (an ancestor both 2 and 11 generations up, by two lines of descent) can
// make a circle of bounds that lowers itself by 5 years or more a round, down to the
// floor, from a year that long lines of undated descendants can put millions of
// years high: rounds by the million. So once every n people taken the circles of
// who set whose year are looked for, and a circle that lowers itself is set at once
// to the years where the floor stops it (settleCircle); that look costs one walk over
// the people, paid for by the n people taken before it.
class LatestBirths {
 public:
  LatestBirths(const family::FamilyRelations& relations, int cutoffYear)
      : relations_(relations),
        circles_(relations),
        floor_(cutoffYear - kParentSpanYears),
        own_(relations.highestRin() + 1, kUnknown),
        latest_(own_.size(), kUnknown),
        from_(own_.size(), 0),
        how_(own_.size(), kOwn),
        queued_(own_.size(), false),
        queue_(own_.size()),
        seen_(own_.size(), 0) {
    for (uint32_t rin = 1; rin < own_.size(); ++rin) {
      if (!relations.isIndividual(rin)) continue;
      own_[rin] = ownDates(relations, rin);
      lower(rin, std::min(own_[rin], deathBound(relations, rin)), 0, kOwn);
    }
    for (size_t taken = 1; count_ > 0; ++taken) {
      boundRelatives(take());
      if (taken % own_.size() == 0) settleCircles();
    }
  }

  int32_t own(uint32_t rin) const { return own_[rin]; }
  int32_t latest(uint32_t rin) const { return latest_[rin]; }

 private:
  // Which bound set a year: his own bound, a child's (above the floor or at it), a
  // parent's.
  enum How : uint8_t { kOwn, kFromChild, kFromChildAtFloor, kFromParent };

  void lower(uint32_t rin, int32_t year, uint32_t from, How how) {
    if (year >= latest_[rin]) return;
    latest_[rin] = year;
    from_[rin] = from;
    how_[rin] = how;
    if (queued_[rin]) return;
    queued_[rin] = true;
    queue_[(first_ + count_++) % queue_.size()] = rin;
  }

  uint32_t take() {
    uint32_t rin = queue_[first_];
    first_ = (first_ + 1) % queue_.size();
    --count_;
    queued_[rin] = false;
    return rin;
  }

  // The bound that a year gives a parent, and how.
  std::pair<int32_t, How> parentBound(int32_t year) const {
    if (year - kGenerationYears <= floor_) return {floor_, kFromChildAtFloor};
    return {year - kGenerationYears, kFromChild};
  }

  // A year taken from the queue is known: it bounds his parents and his children.
  void boundRelatives(uint32_t rin) {
    int32_t year = latest_[rin];
    family::Parents parents = relations_.parentsOf(rin);
    auto [bound, how] = parentBound(year);
    for (uint32_t parent : {parents.father, parents.mother}) {
      if (parent != 0 && !circles_.onCircle(parent, rin)) lower(parent, bound, rin, how);
    }
    for (uint32_t m : relations_.marriagesOf(rin)) {
      for (uint32_t child : relations_.childrenOf(m)) {
        lower(child, year + kParentSpanYears, rin, kFromParent);
      }
    }
  }

  // Each person's year was set by one relative (or by his own dates): the circles of
  // that trail, each person once in the walks that find them.
  void settleCircles() {
    std::fill(seen_.begin(), seen_.end(), 0);
    uint32_t walk = 0;
    for (uint32_t rin = 1; rin < seen_.size(); ++rin) {
      uint32_t at = rin;
      for (++walk; at != 0 && seen_[at] == 0; at = from_[at]) seen_[at] = walk;
      if (at != 0 && seen_[at] == walk) settleCircle(at);
    }
  }

  // A circle in which every year was set by a bound above the floor lowers itself
  // with every round, until the floor stops it: the bounds round it add up to less
  // than nothing (the year set last in it came from a year that has not fallen since,
  // the one set after that year from a year that has fallen since, and no year from
  // one lower than now). Its years are checked to add up so all the same. Where the
  // circle stops is what two rounds of its bounds give from an endlessly early year:
  // the first reaches the floor at a bound from a child and ends at the lowest year
  // the circle can hold there; the second gives everyone in it his. Those years are
  // bounds like any other: the rounds reach them from any year.
  void settleCircle(uint32_t start) {
    circle_.clear();
    int32_t years = 0;
    uint32_t at = start;
    do {
      if (how_[at] != kFromChild && how_[at] != kFromParent) return;
      years += how_[at] == kFromChild ? -kGenerationYears : kParentSpanYears;
      circle_.push_back(at);
      at = from_[at];
    } while (at != start);
    if (years >= 0) return;
    std::reverse(circle_.begin(), circle_.end());  // each one's year from the one before
    int32_t year = kEndlesslyEarly;
    for (size_t i = 1; i <= 2 * circle_.size(); ++i) {
      uint32_t rin = circle_[i % circle_.size()], before = circle_[(i - 1) % circle_.size()];
      How how = kFromParent;
      if (how_[rin] == kFromParent) {
        year += kParentSpanYears;
      } else {
        std::tie(year, how) = parentBound(year);
      }
      if (i > circle_.size()) lower(rin, year, before, how);
    }
  }

  const family::FamilyRelations& relations_;
  family::DescentCircles circles_;
  int32_t floor_;
  std::vector<int32_t> own_;     // his own dates; kUnknown where he has none
  std::vector<int32_t> latest_;  // kUnknown where nothing bounds him
  std::vector<uint32_t> from_;   // who set his year: a RIN, 0 for his own bound
  std::vector<How> how_;
  std::vector<bool> queued_;
  std::vector<uint32_t> queue_;  // a ring: each person at most once in it
  size_t first_ = 0;
  size_t count_ = 0;
  std::vector<uint32_t> seen_;  // the walk that met him
  std::vector<uint32_t> circle_;
};

}  // namespace

std::vector<bool> findLivingPeople(const family::FamilyRelations& relations, int cutoffYear) {
  LatestBirths births(relations, cutoffYear);
  std::vector<bool> living(relations.highestRin() + 1, false);
  for (uint32_t rin = 1; rin < living.size(); ++rin) {
    if (!relations.isIndividual(rin)) {
      living[rin] = relations.isUnusedRecord(rin);
      continue;
    }
    if (deathRecorded(relations.person(rin))) continue;
    int32_t own = births.own(rin), latest = births.latest(rin);
    living[rin] =
        latest == kUnknown || latest > cutoffYear || (own != kUnknown && own > cutoffYear);
  }
  return living;
}

void keepLivingPrivate(family::FamilyReader& reader, const family::FamilyRelations& relations,
                       int16_t years) {
  reader.setLiving(findLivingPeople(relations, currentYear() - years));
}

}  // namespace privacy
