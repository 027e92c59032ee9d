// The people of a benchmark family file: names, sexes, births and deaths that follow
// the family (surnames from the father, first names repeated from a parent, birth
// places at the parents' home), the order in which they were entered, the marriages
// with dates, places and children, and the notes of about a third of them. Both
// generators draw the same texts from the same seed: make_database writes them as a
// PAF database, make_gedcom as a GEDCOM file.
//   FamilyPeople people(tree, random); people.person(i); people.entryOrder();
//   people.marriages(); people.notesFor(i); people.fullNoteRecords(i, 16);
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "family_texts.h"
#include "family_tree.h"
#include "paf/paf_writer.h"

namespace bench {

struct FamilyMarriage {
  int husband = -1;  // person indexes
  int wife = -1;
  paf::PafDate date;
  PlaceText place;
  std::vector<int> children;  // in order of birth
};

class FamilyPeople {
 public:
  // Names everyone, parents before children.
  FamilyPeople(const FamilyTree& tree, RandomSource& random);

  const paf::PersonData& person(int index) const { return people_[index]; }
  // Every person once, in the order of entry (random, not by family): RIN order.
  std::vector<int> entryOrder();
  // The couples in the order of their marriage years.
  std::vector<FamilyMarriage> marriages();
  // The person's notes, for about a third of the people asked in entry order.
  std::optional<std::vector<std::string>> notesFor(int index);
  // The person's note as exactly `records` full note records: the marker byte, then
  // lines ended by zero bytes running on across the records; the last ends the text
  // with three zeros (the note-heavy shape).
  std::vector<std::string> fullNoteRecords(int index, int records);

 private:
  void namePerson(int index);
  NoteFacts factsOf(int index) const;
  int lifeEnd(int birthYear);
  const PlaceText& home(int couple);

  const FamilyTree& tree_;
  RandomSource& random_;
  TextMaker texts_;
  std::vector<paf::PersonData> people_;
  std::vector<std::optional<PlaceText>> homes_;
};

}  // namespace bench
