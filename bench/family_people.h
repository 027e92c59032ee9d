// The people of a benchmark family file: names, sexes, births and deaths that follow
// the family (surnames from the father, first names repeated from a parent, birth
// places at the parents' home), the order in which they were entered, the marriages
// with dates, places and children, and the notes of about a third of them. Both
// generators draw the same texts from the same seed: make_database writes them as a
// PAF database, make_gedcom as a GEDCOM file. A person is held as the numbers of his
// texts in the pools (about 24 bytes), so a family of a million fits in little memory.
//   FamilyPeople people(tree, random); people.entryOrder(); people.marriages();
//   people.person(i); people.names(i); people.placeText(place); people.notesFor(i);
//   people.notesAgain(i, random); people.fullNoteRecords(i, 16); people.texts();
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "family_texts.h"
#include "family_tree.h"
#include "paf/paf_writer.h"

namespace bench {

// A person's texts as numbers in the pools of TextMaker.
struct PersonNames {
  std::array<uint8_t, 3> given{};  // given name + 1, 0 for none
  uint16_t surname = 0;
  uint8_t title = 0;  // 0 for none
  char sex = 'F';
  paf::PafDate birthDate;
  paf::PafDate deathDate;
  PlaceRef birthPlace;
  PlaceRef deathPlace;
};

struct FamilyMarriage {
  int husband = -1;  // person indexes
  int wife = -1;
  paf::PafDate date;
  PlaceRef place;
  std::vector<int> children;  // in order of birth
};

class FamilyPeople {
 public:
  // Names everyone, parents before children.
  FamilyPeople(const FamilyTree& tree, RandomSource& random);

  // The person's texts spelt out (code page 437), as a PAF record holds them.
  paf::PersonData person(int index) const;
  const PersonNames& names(int index) const { return people_[index]; }
  PlaceText placeText(PlaceRef place) const { return texts_.placeText(place); }
  const TextMaker& texts() const { return texts_; }
  // Every person once, in the order of entry (random, not by family): RIN order.
  std::vector<int> entryOrder();
  // The couples in the order of their marriage years.
  std::vector<FamilyMarriage> marriages();
  // The person's notes, for about a third of the people asked in entry order. When
  // `drawnFrom` is given it gets the random source as the notes were drawn from it,
  // so that notesAgain can give the same lines later without their being held.
  std::optional<std::vector<std::string>> notesFor(int index, RandomSource* drawnFrom = nullptr);
  std::vector<std::string> notesAgain(int index, RandomSource drawnFrom) const;
  // The person's note as exactly `records` full note records: the marker byte, then
  // lines ended by zero bytes running on across the records; the last ends the text
  // with three zeros (the note-heavy shape).
  std::vector<std::string> fullNoteRecords(int index, int records);

 private:
  void namePerson(int index);
  NoteFacts factsOf(int index) const;
  int lifeEnd(int birthYear);
  PlaceRef home(int couple);

  const FamilyTree& tree_;
  RandomSource& random_;
  TextMaker texts_;
  std::vector<PersonNames> people_;
  std::vector<std::optional<PlaceRef>> homes_;
};

}  // namespace bench
