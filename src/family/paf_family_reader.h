// The family read from the open PAF database (paf/paf_records.h): the reader of the
// chart engine (family_reader.h) over the five PAF files, giving exactly the texts,
// numbers and messages the record readers give: 16-bit numbers as stored, names from
// the 17-byte pieces, "Error in read %u" for a record that cannot be read, the living
// masked as the record readers mask them.
//   (the PAF files opened, rin_max set) -> PafFamilyReader reader; reader.person(rin) ...
#pragma once

#include "family/family_reader.h"
#include "paf/paf_records.h"

namespace family {

class PafFamilyReader : public FamilyReader {
 public:
  uint32_t highestRin() const override;
  paf::TextForm textForm() const override;

  Person person(uint32_t rin) override;
  Family family(uint32_t number) override;
  NotePiece note(uint32_t number) override;

  void appendName(std::string& out, const Person& person, NameOrder order) override;
  void appendDate(std::string& out, const TextKey& date) override;
  void appendPlace(std::string& out, const TextKey& place) override;

 private:
  paf::NoteRecord note_;  // the piece read last
};

}  // namespace family
