// The family read from the open PAF database (paf/paf_records.h): the reader of the
// chart engine (family_reader.h) over the five PAF files of the file table, giving
// exactly the texts, numbers and messages the record readers give: 16-bit numbers as
// stored, names from the 17-byte pieces, "Error in read %u" for a record that cannot
// be read. The highest RIN is the count of "indiv2.dat" and the text form that of
// "name2.dat" as the table holds them; the living it is told of it masks itself, as
// the record readers mask them. With the individual file's count 0, reading a person
// ends the run: "\nApplication err.  Must fill in rin_max. Aborting\n".
//   (the PAF files opened) -> PafFamilyReader reader; [reader.setLiving(table)]
//   -> reader.person(rin) ...
#pragma once

#include <vector>

#include "family/family_reader.h"
#include "paf/paf_records.h"

namespace family {

class PafFamilyReader : public FamilyReader {
 public:
  uint32_t highestRin() const override;
  void setLiving(std::vector<bool> living) override;
  paf::TextForm textForm() const override;

  Person person(uint32_t rin) override;
  Family family(uint32_t number) override;
  NotePiece note(uint32_t number) override;
  uint64_t recordsReadFromFiles() const override;

  void appendName(std::string& out, const Person& person, NameOrder order) override;
  void appendDate(std::string& out, const TextKey& date) override;
  void appendPlace(std::string& out, const TextKey& place) override;

 private:
  bool isLiving(uint32_t rin) const { return rin < living_.size() && living_[rin]; }

  std::vector<bool> living_;  // index RIN; empty when nobody is marked
  paf::NoteRecord note_;      // the piece read last
};

}  // namespace family
