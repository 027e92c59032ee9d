// A family held in memory and read by the chart engine through its reader interface
// (family/family_reader.h), for tests of families a PAF database cannot hold: 32-bit
// numbers of people, families and notes, texts as long as they come. Its texts print
// as the PAF reader prints its own (given names first "A B S T", surname first
// "S A B " and "  T", "????" for no surname, "Living " for the given names of a
// living person, places joined by commas), so that a family that fits a PAF database
// draws the same charts through either reader. Notes are held as the records the
// PAF writer lays them out in, under numbers of their own.
//   MemoryFamily f; rin = f.addPerson(...); m = f.addFamily(h, w); f.addChild(m, c);
//   f.setNotes(rin, lines, firstNumber); f.relations() -> chart::RunContext context(f)
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "family/family_reader.h"
#include "family/family_relations.h"

namespace testsupport {

struct MemoryPerson {
  std::vector<std::string> givenNames;  // each prints followed by a blank
  std::string surname;                  // empty: "????"
  std::string title;
  char sex = 'F';  // 'M', 'F', or 'D' for a record holding no individual
  std::string birthDate, birthPlace, deathDate, deathPlace;  // as the charts print them
};

class MemoryFamily : public family::FamilyReader {
 public:
  // The person's RIN: 1 for the first.
  uint32_t addPerson(const MemoryPerson& person);
  // A family appended to the end of the husband's and the wife's chains (either may be
  // 0); its number, 1 for the first.
  uint32_t addFamily(uint32_t husband, uint32_t wife, const std::string& date = "",
                     const std::string& place = "");
  // The family becomes the child's parents' family.
  void addChild(uint32_t family, uint32_t child);
  // His notes as lines (as paf::PafWriter::setNotes takes them), in note records
  // numbered from firstNumber on, each unused before.
  void setNotes(uint32_t rin, const std::vector<std::string>& lines, uint32_t firstNumber);

  uint32_t familyCount() const { return static_cast<uint32_t>(families_.size() - 1); }
  // The relations of the family, as readFamilyRelations reads them of a database.
  family::FamilyRelations relations() const;

  uint32_t highestRin() const override { return static_cast<uint32_t>(people_.size() - 1); }
  void setLiving(std::vector<bool> living) override { living_ = std::move(living); }
  paf::TextForm textForm() const override { return paf::TextForm::kCp437; }
  family::Person person(uint32_t rin) override;
  family::Family family(uint32_t number) override;
  family::NotePiece note(uint32_t number) override;
  void appendName(std::string& out, const family::Person& person, family::NameOrder order) override;
  void appendDate(std::string& out, const family::TextKey& date) override;
  void appendPlace(std::string& out, const family::TextKey& place) override;

 private:
  struct Links {
    uint32_t parentsFamily = 0, firstFamily = 0, firstNote = 0;
  };
  struct FamilyRecord {
    uint32_t husband = 0, wife = 0, husbandNext = 0, wifeNext = 0;
    std::string date, place;
  };
  struct NoteRecord {
    uint32_t next = 0;
    std::string text;
  };
  bool isLiving(uint32_t rin) const { return rin < living_.size() && living_[rin]; }
  const std::string& textOf(const family::TextKey& key) const;
  void appendToChain(uint32_t rin, uint32_t number);

  std::vector<MemoryPerson> people_{MemoryPerson()};  // index RIN, entry 0 unused
  std::vector<Links> links_{Links()};
  std::vector<FamilyRecord> families_{FamilyRecord()};
  std::map<uint32_t, NoteRecord> notes_;
  std::vector<bool> living_;
  std::string noteText_;  // the text of the piece read last
};

}  // namespace testsupport
