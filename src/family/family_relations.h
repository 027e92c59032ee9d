// The family relations of a PAF database: every individual's parents, the marriages
// that name him (those of his chain first, in its order), the children of every
// marriage, his brothers and sisters, and the few facts of the records that the
// users of the relations need besides (sex, birth and death dates, whether a death
// place is recorded, marriage dates). Read once, in one silent pass over the
// individuals and marriages (no message; a record the file lacks is none), from the
// records as stored: the living are not masked here. Nothing is formatted or shown.
// Privacy, the order of a whole-family run and pedsite's person pages read it.
//   FamilyRelations relations = readFamilyRelations(reader.highestRin());  after the
//   PAF files are open (or FamilyRelations(people, marriages) of any other source)
//   relations.parentsOf(rin), marriagesOf(rin), childrenOf(marriage), siblingsOf(rin)
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "paf/paf_records.h"

namespace family {

// What the relations keep of an individual record.
struct PersonFacts {
  bool present = false;  // the record is in the file and holds an individual (not "D")
  char sex = 0;
  uint32_t parentsMarriage = 0;  // as stored
  uint32_t firstMarriage = 0;    // as stored
  paf::PafDate birthDate;
  paf::PafDate deathDate;
  bool deathPlaceRecorded = false;  // any of the four pieces of the death place is set
};

// What the relations keep of a marriage record.
struct MarriageFacts {
  bool present = false;  // the record is in the file
  uint32_t husband = 0;  // as stored
  uint32_t wife = 0;
  paf::PafDate date;
  uint32_t husbandNextMarriage = 0;
  uint32_t wifeNextMarriage = 0;
};

struct Parents {
  uint32_t father = 0;  // an individual of the database, or 0
  uint32_t mother = 0;
};

class FamilyRelations {
 public:
  FamilyRelations() = default;
  // The relations of these records: index RIN and marriage number, entry 0 unused.
  FamilyRelations(std::vector<PersonFacts> people, std::vector<MarriageFacts> marriages);

  // The highest RIN and marriage number the relations hold (0 for none).
  uint32_t highestRin() const { return people_.empty() ? 0 : uint32_t(people_.size() - 1); }
  uint32_t highestMarriage() const {
    return marriages_.empty() ? 0 : uint32_t(marriages_.size() - 1);
  }
  bool isIndividual(uint32_t rin) const { return rin < people_.size() && people_[rin].present; }
  // A record of the file marked "D", not in use: no individual, yet a marriage may name it.
  bool isUnusedRecord(uint32_t rin) const {
    return rin < people_.size() && people_[rin].sex == 'D';
  }
  bool isMarriage(uint32_t number) const {
    return number < marriages_.size() && marriages_[number].present;
  }
  // The facts of an individual or marriage that is there (check isIndividual first).
  const PersonFacts& person(uint32_t rin) const { return people_[rin]; }
  const MarriageFacts& marriage(uint32_t number) const { return marriages_[number]; }

  // His parents' marriage when it is in the file, else 0.
  uint32_t parentsMarriageOf(uint32_t rin) const;
  // The husband and wife of his parents' marriage that are individuals.
  Parents parentsOf(uint32_t rin) const;
  // The marriages that name him as husband or wife: those his chain reaches, in the
  // order of the chain (it ends at the first marriage that does not name him, or
  // comes round again), then the others in the order of their numbers.
  std::span<const uint32_t> marriagesOf(uint32_t rin) const;
  // The other partner of a marriage naming him, when that is an individual; else 0.
  uint32_t spouseIn(uint32_t marriage, uint32_t rin) const;
  // The individuals whose parents' marriage it is, in RIN order.
  std::span<const uint32_t> childrenOf(uint32_t marriage) const;
  // True when a marriage that names him has a child.
  bool isParent(uint32_t rin) const;
  // The other children of his parents' marriage, in RIN order.
  std::vector<uint32_t> siblingsOf(uint32_t rin) const;

 private:
  void linkChildren();
  void linkMarriages();
  void orderByChain(uint32_t rin, std::vector<uint32_t>& naming, std::vector<uint32_t>& stamps);

  std::vector<PersonFacts> people_;       // index RIN
  std::vector<MarriageFacts> marriages_;  // index marriage number
  std::vector<uint32_t> childStarts_;     // index marriage number, one more at the end
  std::vector<uint32_t> children_;
  std::vector<uint32_t> marriageStarts_;  // index RIN, one more at the end
  std::vector<uint32_t> marriagesNaming_;
};

// The relations of the open PAF files: individuals 1 to highestRin and marriages 1 to
// the count of "marr2.dat", as far as the files hold them.
FamilyRelations readFamilyRelations(uint32_t highestRin);
// The same up to paf::rin_max, the highest RIN of the record readers.
FamilyRelations readFamilyRelations();

}  // namespace family
