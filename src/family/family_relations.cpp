// The family relations of a database (see family_relations.h): the records taken in
// blocks with no message, then the children of every marriage and the marriages of
// every individual laid out in two flat tables (a start per marriage or RIN into one
// list), so that the relations of a family take a few bytes a person.
#include "family/family_relations.h"

#include <algorithm>
#include <utility>

#include "paf/paf_file.h"

namespace family {
namespace {

constexpr uint32_t kRecordsPerRead = 1024;

// Records 1 to count of a file, read in blocks with no message: a record beyond the
// end of the file is none, a short last one is read zero-filled.
template <class Take>
void takeEachRecord(int kind, uint32_t count, Take take) {
  const paf::PafFile& file = *paf::pafFileOfKind(kind);
  size_t length = file.recordLength;
  std::vector<unsigned char> block(size_t{kRecordsPerRead} * length);
  for (uint32_t first = 1; first <= count; first += kRecordsPerRead) {
    uint32_t wanted = std::min(kRecordsPerRead, count - first + 1);
    std::fill(block.begin(), block.end(), 0);
    size_t got = paf::readRecordsQuietly(file, first, wanted, block.data());
    for (uint32_t i = 0; i < wanted && i * length < got; ++i) take(first + i, &block[i * length]);
    if (got < wanted * length) return;
  }
}

PersonFacts factsOf(const paf::IndividualRecord& record) {
  PersonFacts facts;
  facts.present = record.sex != 'D';
  facts.sex = record.sex;
  facts.parentsMarriage = record.parentsMarriage;
  facts.firstMarriage = record.firstMarriage;
  facts.birthDate = record.birthDate;
  facts.deathDate = record.deathDate;
  for (uint16_t piece : record.deathPlace.pieces) facts.deathPlaceRecorded |= piece != 0;
  return facts;
}

MarriageFacts factsOf(const paf::MarriageRecord& record) {
  MarriageFacts facts;
  facts.present = true;
  facts.husband = record.husband;
  facts.wife = record.wife;
  facts.date = record.marriageDate;
  facts.husbandNextMarriage = record.husbandNextMarriage;
  facts.wifeNextMarriage = record.wifeNextMarriage;
  return facts;
}

// Turns counts per entry into the starts of each entry's stretch of one list.
void countsToStarts(std::vector<uint32_t>& starts) {
  uint32_t total = 0;
  for (uint32_t& start : starts) total += std::exchange(start, total);
}

}  // namespace

FamilyRelations::FamilyRelations(std::vector<PersonFacts> people,
                                 std::vector<MarriageFacts> marriages)
    : people_(std::move(people)), marriages_(std::move(marriages)) {
  if (!people_.empty()) people_[0] = PersonFacts();
  if (!marriages_.empty()) marriages_[0] = MarriageFacts();
  linkChildren();
  linkMarriages();
}

void FamilyRelations::linkChildren() {
  childStarts_.assign(marriages_.size() + 1, 0);
  for (uint32_t rin = 1; rin < people_.size(); ++rin) {
    if (uint32_t m = parentsMarriageOf(rin)) ++childStarts_[m];
  }
  countsToStarts(childStarts_);
  children_.resize(childStarts_.back());
  std::vector<uint32_t> next(childStarts_.begin(), childStarts_.end() - 1);
  for (uint32_t rin = 1; rin < people_.size(); ++rin) {
    if (uint32_t m = parentsMarriageOf(rin)) children_[next[m]++] = rin;
  }
}

void FamilyRelations::linkMarriages() {
  marriageStarts_.assign(people_.size() + 1, 0);
  auto forEachNamed = [this](auto take) {
    for (uint32_t m = 1; m < marriages_.size(); ++m) {
      const MarriageFacts& marriage = marriages_[m];
      if (!marriage.present) continue;
      if (isIndividual(marriage.husband)) take(marriage.husband, m);
      if (isIndividual(marriage.wife) && marriage.wife != marriage.husband) take(marriage.wife, m);
    }
  };
  forEachNamed([this](uint32_t rin, uint32_t) { ++marriageStarts_[rin]; });
  countsToStarts(marriageStarts_);
  marriagesNaming_.resize(marriageStarts_.back());
  std::vector<uint32_t> next(marriageStarts_.begin(), marriageStarts_.end() - 1);
  forEachNamed([&](uint32_t rin, uint32_t m) { marriagesNaming_[next[rin]++] = m; });
  std::vector<uint32_t> stamps(marriages_.size(), 0);
  std::vector<uint32_t> ordered;
  for (uint32_t rin = 1; rin < people_.size(); ++rin) orderByChain(rin, ordered, stamps);
}

// His marriages in the order of his chain, then the ones it does not reach. In each
// marriage of the chain the next one is the one of his part in it, husband or wife
// (by his sex when he is both). A marriage seen in this walk carries his RIN as stamp.
void FamilyRelations::orderByChain(uint32_t rin, std::vector<uint32_t>& ordered,
                                   std::vector<uint32_t>& stamps) {
  uint32_t first = marriageStarts_[rin], end = marriageStarts_[rin + 1];
  if (first == end) return;
  ordered.clear();
  bool isMan = people_[rin].sex == 'M';
  for (uint32_t m = people_[rin].firstMarriage; isMarriage(m) && stamps[m] != rin;) {
    const MarriageFacts& marriage = marriages_[m];
    bool husband = marriage.husband == rin, wife = marriage.wife == rin;
    if (!husband && !wife) break;
    stamps[m] = rin;
    ordered.push_back(m);
    bool followHusband = husband && wife ? isMan : husband;
    m = followHusband ? marriage.husbandNextMarriage : marriage.wifeNextMarriage;
  }
  for (uint32_t i = first; i < end; ++i) {
    if (stamps[marriagesNaming_[i]] != rin) ordered.push_back(marriagesNaming_[i]);
  }
  std::copy(ordered.begin(), ordered.end(), marriagesNaming_.begin() + first);
}

uint32_t FamilyRelations::parentsMarriageOf(uint32_t rin) const {
  if (!isIndividual(rin)) return 0;
  uint32_t m = people_[rin].parentsMarriage;
  return isMarriage(m) ? m : 0;
}

Parents FamilyRelations::parentsOf(uint32_t rin) const {
  Parents parents;
  if (uint32_t m = parentsMarriageOf(rin)) {
    if (isIndividual(marriages_[m].husband)) parents.father = marriages_[m].husband;
    if (isIndividual(marriages_[m].wife)) parents.mother = marriages_[m].wife;
  }
  return parents;
}

std::span<const uint32_t> FamilyRelations::marriagesOf(uint32_t rin) const {
  if (rin + 1 >= marriageStarts_.size()) return {};
  return std::span<const uint32_t>(marriagesNaming_)
      .subspan(marriageStarts_[rin], marriageStarts_[rin + 1] - marriageStarts_[rin]);
}

uint32_t FamilyRelations::spouseIn(uint32_t marriage, uint32_t rin) const {
  if (!isMarriage(marriage)) return 0;
  const MarriageFacts& facts = marriages_[marriage];
  uint32_t spouse = facts.husband == rin ? facts.wife : facts.wife == rin ? facts.husband : 0;
  return isIndividual(spouse) ? spouse : 0;
}

std::span<const uint32_t> FamilyRelations::childrenOf(uint32_t marriage) const {
  if (!isMarriage(marriage)) return {};
  return std::span<const uint32_t>(children_).subspan(
      childStarts_[marriage], childStarts_[marriage + 1] - childStarts_[marriage]);
}

bool FamilyRelations::isParent(uint32_t rin) const {
  for (uint32_t m : marriagesOf(rin)) {
    if (!childrenOf(m).empty()) return true;
  }
  return false;
}

std::vector<uint32_t> FamilyRelations::siblingsOf(uint32_t rin) const {
  std::vector<uint32_t> siblings;
  for (uint32_t child : childrenOf(parentsMarriageOf(rin))) {
    if (child != rin) siblings.push_back(child);
  }
  return siblings;
}

FamilyRelations readFamilyRelations(uint32_t highestRin) {
  std::vector<PersonFacts> people(size_t{highestRin} + 1);
  takeEachRecord(paf::kIndividualFile, highestRin, [&](uint32_t rin, const unsigned char* raw) {
    people[rin] = factsOf(paf::decodeIndividual(raw, static_cast<uint16_t>(rin)));
  });
  std::vector<MarriageFacts> marriages(1);
  uint32_t marriageCount = paf::pafFileOfKind(paf::kMarriageFile)->rec_count;
  takeEachRecord(paf::kMarriageFile, marriageCount, [&](uint32_t n, const unsigned char* raw) {
    marriages.push_back(factsOf(paf::decodeMarriage(raw, static_cast<uint16_t>(n))));
  });
  return FamilyRelations(std::move(people), std::move(marriages));
}

}  // namespace family

namespace family {

FamilyRelations readFamilyRelations() {
  return readFamilyRelations(paf::rin_max);
}

}  // namespace family
