// The pass that finds the living (see living_people.h). The latest birth years are
// carried from children to parents in one sweep: the graph of descent (every person
// to his parents through his parents' marriage) is cut into its strongly connected
// parts with Tarjan's method, which hands out every part after the parts of all its
// ancestors, and the parts are then taken in the opposite order, children first. A
// part that runs in a circle (a person among his own ancestors) and holds, or stands
// above, anyone dated is endlessly old: each walk around the circle lowers the year
// by one more generation, past any cutoff.
#include "privacy/living_people.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "family/family_relations.h"
#include "format/paf_format.h"
#include "paf/paf_records.h"
#include "privacy/current_year.h"

namespace privacy {
namespace {

constexpr int32_t kUnknown = INT32_MAX;
constexpr int32_t kEndlesslyOld = INT32_MIN / 2;

// The latest birth years, index RIN, over the relations of the database.
struct Family {
  const family::FamilyRelations& relations;
  std::vector<int32_t> latestBirth;  // kUnknown where nothing bounds it

  bool isIndividual(uint32_t rin) const { return relations.isIndividual(rin); }
  // The father (which 0) or mother (which 1) of an individual, 0 for none.
  uint16_t parentOf(uint32_t rin, int which) const {
    family::Parents parents = relations.parentsOf(rin);
    return which == 0 ? parents.father : parents.mother;
  }
  void lowerLatestBirth(uint32_t rin, int32_t year) {
    if (isIndividual(rin)) latestBirth[rin] = std::min(latestBirth[rin], year);
  }
};

// The year a date gives: none without a year or for "after" a year; a dual date's
// second year.
int32_t yearOf(const paf::PafDate& date) {
  format::DateFields fields = format::dateFields(date);
  if (fields.year <= 0 || fields.qualifier == format::kAfter) return kUnknown;
  return fields.year + fields.addend;
}

int32_t generationBefore(int32_t year) {
  if (year == kUnknown) return kUnknown;
  return std::max(year - kGenerationYears, kEndlesslyOld);
}

// Each person's own bounds: his birth year and his marriages' years less a generation.
Family datedFamily(const family::FamilyRelations& relations) {
  Family family{relations, std::vector<int32_t>(relations.highestRin() + 1, kUnknown)};
  for (uint32_t rin = 1; rin <= relations.highestRin(); ++rin) {
    if (relations.isIndividual(rin))
      family.latestBirth[rin] = yearOf(relations.person(rin).birthDate);
  }
  for (uint32_t m = 1; m <= relations.highestMarriage(); ++m) {
    if (!relations.isMarriage(m)) continue;
    const family::MarriageFacts& marriage = relations.marriage(m);
    int32_t latest = generationBefore(yearOf(marriage.date));
    family.lowerLatestBirth(marriage.husband, latest);
    family.lowerLatestBirth(marriage.wife, latest);
  }
  return family;
}

// Tarjan's strongly connected parts of the graph of descent, walked without
// recursion (a line of descent may be 65,535 people long). Every person has at most
// two edges, to his father and his mother.
class DescentParts {
 public:
  explicit DescentParts(const Family& family)
      : family_(family),
        index_(family.latestBirth.size(), 0),
        lowLink_(family.latestBirth.size(), 0),
        onStack_(family.latestBirth.size(), false),
        nextParent_(family.latestBirth.size(), 0) {
    for (uint32_t rin = 1; rin < family.latestBirth.size(); ++rin) {
      if (family.isIndividual(rin) && index_[rin] == 0) walkFrom(rin);
    }
  }

  // The people of every part, the parts of ancestors before those of descendants.
  const std::vector<uint16_t>& members() const { return members_; }
  // Where each part begins in members(), and one more entry for the end.
  const std::vector<uint32_t>& partStarts() const { return partStarts_; }

 private:
  void visit(uint16_t rin) {
    index_[rin] = lowLink_[rin] = ++counter_;
    stack_.push_back(rin);
    onStack_[rin] = true;
    calls_.push_back(rin);
  }

  void walkFrom(uint16_t root) {
    visit(root);
    while (!calls_.empty()) {
      uint16_t rin = calls_.back();
      if (nextParent_[rin] < 2) {
        uint16_t parent = family_.parentOf(rin, nextParent_[rin]++);
        if (parent == 0) continue;
        if (index_[parent] == 0) {
          visit(parent);
        } else if (onStack_[parent]) {
          lowLink_[rin] = std::min(lowLink_[rin], index_[parent]);
        }
        continue;
      }
      calls_.pop_back();
      if (!calls_.empty())
        lowLink_[calls_.back()] = std::min(lowLink_[calls_.back()], lowLink_[rin]);
      if (lowLink_[rin] == index_[rin]) closePart(rin);
    }
  }

  void closePart(uint16_t root) {
    partStarts_.push_back(static_cast<uint32_t>(members_.size()));
    uint16_t member;
    do {
      member = stack_.back();
      stack_.pop_back();
      onStack_[member] = false;
      members_.push_back(member);
    } while (member != root);
  }

  const Family& family_;
  std::vector<uint32_t> index_;  // 0: not visited yet
  std::vector<uint32_t> lowLink_;
  std::vector<bool> onStack_;
  std::vector<uint8_t> nextParent_;  // 0 father, 1 mother, 2 done
  std::vector<uint16_t> stack_;
  std::vector<uint16_t> calls_;
  uint32_t counter_ = 0;
  std::vector<uint16_t> members_;
  std::vector<uint32_t> partStarts_;
};

bool runsInACircle(const Family& family, const uint16_t* members, uint32_t count) {
  if (count > 1) return true;
  return family.parentOf(members[0], 0) == members[0] ||
         family.parentOf(members[0], 1) == members[0];
}

// Children first: each part's latest year is final once its descendants are done,
// and goes on to its parents a generation earlier.
void carryToAncestors(Family& family) {
  DescentParts parts(family);
  std::vector<uint32_t> starts = parts.partStarts();
  starts.push_back(static_cast<uint32_t>(parts.members().size()));
  for (size_t part = starts.size() - 1; part-- > 0;) {
    const uint16_t* members = &parts.members()[starts[part]];
    uint32_t count = starts[part + 1] - starts[part];
    if (runsInACircle(family, members, count)) {
      int32_t latest = kUnknown;
      for (uint32_t i = 0; i < count; ++i) {
        latest = std::min(latest, family.latestBirth[members[i]]);
      }
      if (latest != kUnknown) latest = kEndlesslyOld;
      for (uint32_t i = 0; i < count; ++i) family.latestBirth[members[i]] = latest;
    }
    for (uint32_t i = 0; i < count; ++i) {
      int32_t before = generationBefore(family.latestBirth[members[i]]);
      for (int which = 0; which < 2; ++which) {
        family.lowerLatestBirth(family.parentOf(members[i], which), before);
      }
    }
  }
}

}  // namespace

std::vector<bool> findLivingPeople(const family::FamilyRelations& relations, int cutoffYear) {
  Family family = datedFamily(relations);
  carryToAncestors(family);
  std::vector<bool> living(family.latestBirth.size(), false);
  for (uint32_t rin = 1; rin < family.latestBirth.size(); ++rin) {
    if (!relations.isIndividual(rin)) continue;
    const family::PersonFacts& person = relations.person(rin);
    bool deathRecorded = !format::formatDate(person.deathDate).empty();
    int32_t latest = family.latestBirth[rin];
    living[rin] = !deathRecorded && (latest == kUnknown || latest > cutoffYear);
  }
  return living;
}

void keepLivingPrivate(const family::FamilyRelations& relations, int16_t years) {
  paf::setLivingPeople(findLivingPeople(relations, currentYear() - years));
}

}  // namespace privacy
