// The family model as the chart engine's family reader (family/family_reader.h), so
// that charts are drawn from a GEDCOM file of any size with no PAF database. The
// numbers are those the PAF database that ged2paf -u makes of the same file holds:
// individual k of the model is RIN k + 1, family k (every FAM record, in file order)
// is family k + 1; each spouse's chain of families is his FAMS in their order, then
// the other families whose HUSB or WIFE names him, in file order; each child's
// parents are his first birth family among those that name him (his FAMC first, then
// the CHIL lines), else the first other one; the notes are numbered in RIN order, each
// individual's own (model_notes.h). Texts are what that database holds (chart_texts.h)
// in UTF-8, but whole: no piece cut to 17 bytes, every given name kept. Numbers are
// 32-bit: a file of more than 65,535 people or families is read as it is. The
// relations (family_relations.h) come from the same numbers and unmasked texts, for
// privacy (privacy::findLivingPeople); setLiving then masks the living as the PAF
// readers mask them. A reader is used on one thread at a time.
//   ModelFamilyReader reader(model);  family::FamilyRelations relations = reader.relations();
//   reader.setLiving(privacy::findLivingPeople(relations, cutoff));  reader.person(rin) ...
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "family/family_reader.h"
#include "family/family_relations.h"
#include "model/charts/chart_texts.h"
#include "model/charts/model_notes.h"
#include "model/family_model.h"

namespace model {

class ModelFamilyReader : public family::FamilyReader {
 public:
  // The model must outlive the reader. With kPafPieces the names and places come cut
  // as the PAF database holds them (the charts' pages then are the database's).
  explicit ModelFamilyReader(const FamilyModel& model, PieceWidth width = PieceWidth::kWhole);

  uint32_t highestRin() const override;
  paf::TextForm textForm() const override;

  family::Person person(uint32_t rin) override;
  family::Family family(uint32_t number) override;
  family::NotePiece note(uint32_t number) override;

  void appendName(std::string& out, const family::Person& person, family::NameOrder order) override;
  void appendDate(std::string& out, const family::TextKey& date) override;
  void appendPlace(std::string& out, const family::TextKey& place) override;

  // Marks the living (index RIN, 0 to highestRin()): from then on they come masked.
  void setLiving(std::vector<bool> living) override;

  // His name's pieces and his birth and death as the texts above, unmasked.
  ChartName chartName(uint32_t rin);
  ChartEvent birth(uint32_t rin);
  ChartEvent death(uint32_t rin);

  // The relations of every individual and family, unmasked.
  family::FamilyRelations relations();

  uint32_t highestFamily() const { return static_cast<uint32_t>(families_.size() - 1); }
  uint32_t highestNote() const { return notes_; }

 private:
  struct PersonLinks {
    uint32_t parentsFamily = 0;
    uint32_t firstFamily = 0;
    uint32_t firstNote = 0;
    char sex = 'U';
  };
  struct FamilyLinks {
    uint32_t husband = 0;  // as the record names them
    uint32_t wife = 0;
    uint32_t husbandNextFamily = 0;
    uint32_t wifeNextFamily = 0;
  };
  // The texts of one individual or family, read together and kept in a slot its
  // number picks.
  struct PersonTexts {
    uint32_t rin = 0;  // whose; 0 for none yet
    ChartName name;
    ChartEvent birth, death;
  };
  struct FamilyTexts {
    uint32_t number = 0;
    ChartEvent marriage;
  };
  static constexpr size_t kKeptTexts = 256;
  const PersonTexts& textsOf(uint32_t rin);  // of an individual there
  const ChartEvent& marriageOf(uint32_t number);
  void setSexes();
  void chainFamilies();
  void chooseParents();
  void numberNotes();
  bool isLiving(uint32_t rin) const { return rin < living_.size() && living_[rin]; }

  const FamilyModel& model_;
  ChartTexts texts_;
  std::vector<PersonLinks> people_;    // index RIN, entry 0 the empty record
  std::vector<FamilyLinks> families_;  // index family number, entry 0 unused
  // The first note number of each individual with notes, with his RIN, in order.
  std::vector<std::pair<uint32_t, uint32_t>> noteStarts_;
  uint32_t notes_ = 0;  // note records in all
  std::vector<bool> living_;
  std::vector<PersonTexts> personTexts_ = std::vector<PersonTexts>(kKeptTexts);
  std::vector<FamilyTexts> familyTexts_ = std::vector<FamilyTexts>(kKeptTexts);
  // The notes laid out last: of whom, and their records.
  uint32_t laidRin_ = 0;
  std::vector<NoteRecordText> laid_;
  NoteRecordText emptyNote_{};
};

}  // namespace model
