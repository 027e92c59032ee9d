// The family held in memory (see memory_family.h). A text key names the field of a
// record: its kind and the record's number.
#include "support/memory_family.h"

#include <utility>

#include "paf/paf_writer.h"

namespace testsupport {
namespace {

// The kind goes into the first value of a key and selects the field in textOf. A new kind needs a
// case there, or its text comes out empty.
enum TextKind : uint32_t { kNone, kBirthDate, kBirthPlace, kDeathDate, kDeathPlace, kDate, kPlace };

// For example, keyOf(kDeathDate, 7) holds 3 and 7, and textOf turns it back into the death date of
// person 7.
family::TextKey keyOf(TextKind kind, uint32_t number) {
  family::TextKey key;
  key.values[0] = kind;
  key.values[1] = number;
  return key;
}

const std::string kNoText;

}  // namespace

// people_ and links_ grow together, so one RIN indexes both.
uint32_t MemoryFamily::addPerson(const MemoryPerson& person) {
  people_.push_back(person);
  links_.emplace_back();
  return highestRin();
}

// Walks the person's marriages to the first zero link and puts the number there, so marriages stay
// in the order they were added. In each record the link followed is the one for the side the
// person is on. If person 1 is husband in families 1 and 2, firstFamily is 1 and the husbandNext
// of family 1 becomes 2.
void MemoryFamily::appendToChain(uint32_t rin, uint32_t number) {
  // Zero stands for an unknown spouse, who has no chain.
  if (rin == 0) return;
  uint32_t* link = &links_.at(rin).firstFamily;
  while (*link != 0) {
    FamilyRecord& record = families_[*link];
    link = record.husband == rin ? &record.husbandNext : &record.wifeNext;
  }
  *link = number;
}

uint32_t MemoryFamily::addFamily(uint32_t husband, uint32_t wife, const std::string& date,
                                 const std::string& place) {
  FamilyRecord record;
  record.husband = husband;
  record.wife = wife;
  record.date = date;
  record.place = place;
  // The record must be stored before the chains are extended, because appendToChain keeps pointers
  // into families_ that a later push_back could invalidate.
  families_.push_back(std::move(record));
  auto number = static_cast<uint32_t>(families_.size() - 1);
  appendToChain(husband, number);
  appendToChain(wife, number);
  return number;
}

void MemoryFamily::addChild(uint32_t family, uint32_t child) {
  // A child has one parents' family; a second call replaces the first.
  links_.at(child).parentsFamily = family;
}

// The PAF writer splits the lines into records, which get consecutive numbers from firstNumber.
// Three records from 5 are linked 5, 6, 7 and then 0 for the end. Records already held under those
// numbers are overwritten, so persons need separate ranges.
void MemoryFamily::setNotes(uint32_t rin, const std::vector<std::string>& lines,
                            uint32_t firstNumber) {
  auto feed = [&lines](const std::function<void(std::string_view)>& take) {
    for (const std::string& line : lines) take(line);
  };
  std::vector<paf::PafWriter::NoteRecordText> records = paf::PafWriter::noteRecordsOf(feed);
  for (size_t i = 0; i < records.size(); ++i) {
    NoteRecord& record = notes_[firstNumber + static_cast<uint32_t>(i)];
    record.text.assign(reinterpret_cast<const char*>(records[i].data()), records[i].size());
    record.next = i + 1 < records.size() ? firstNumber + static_cast<uint32_t>(i) + 1 : 0;
  }
  // Without records the person has no first note, whatever firstNumber is.
  links_.at(rin).firstNote = records.empty() ? 0 : firstNumber;
}

// Builds the facts from the present state; people and families added afterwards are not in the
// result. Index 0 keeps its default facts, since 0 means "none" in the links.
family::FamilyRelations MemoryFamily::relations() const {
  std::vector<family::PersonFacts> people(people_.size());
  for (uint32_t rin = 1; rin < people_.size(); ++rin) {
    family::PersonFacts& facts = people[rin];
    // A person with sex 'D' keeps the place in the numbering but counts as absent.
    facts.present = people_[rin].sex != 'D';
    facts.sex = people_[rin].sex;
    facts.parentsMarriage = links_[rin].parentsFamily;
    facts.firstMarriage = links_[rin].firstFamily;
    facts.deathPlaceRecorded = !people_[rin].deathPlace.empty();
  }
  std::vector<family::MarriageFacts> marriages(families_.size());
  for (uint32_t number = 1; number < families_.size(); ++number) {
    const FamilyRecord& record = families_[number];
    family::MarriageFacts& facts = marriages[number];
    facts.present = true;
    facts.husband = record.husband;
    facts.wife = record.wife;
    facts.husbandNextMarriage = record.husbandNext;
    facts.wifeNextMarriage = record.wifeNext;
  }
  return family::FamilyRelations(std::move(people), std::move(marriages));
}

family::Person MemoryFamily::person(uint32_t rin) {
  family::Person person;
  // An unknown RIN gives a default person rather than an exception.
  if (rin == 0 || rin > highestRin()) return person;
  const MemoryPerson& held = people_[rin];
  person.rin = rin;
  person.sex = held.sex;
  person.parentsFamily = links_[rin].parentsFamily;
  person.firstFamily = links_[rin].firstFamily;
  // A living person keeps sex and family links, so charts still connect, but returns before the
  // note and the date and place keys are set.
  if (isLiving(rin)) {
    person.living = true;
    return person;
  }
  person.firstNote = links_[rin].firstNote;
  person.birthDate = keyOf(kBirthDate, rin);
  person.birthPlace = keyOf(kBirthPlace, rin);
  person.deathDate = keyOf(kDeathDate, rin);
  person.deathPlace = keyOf(kDeathPlace, rin);
  return person;
}

family::Family MemoryFamily::family(uint32_t number) {
  family::Family family;
  if (number == 0 || number >= families_.size()) return family;
  const FamilyRecord& record = families_[number];
  family.number = number;
  family.husband = record.husband;
  family.wife = record.wife;
  family.husbandNextFamily = record.husbandNext;
  family.wifeNextFamily = record.wifeNext;
  // One living spouse is enough to withhold the marriage's date and place; the links to both
  // spouses remain.
  if (isLiving(record.husband) || isLiving(record.wife)) return family;
  family.date = keyOf(kDate, number);
  family.place = keyOf(kPlace, number);
  return family;
}

family::NotePiece MemoryFamily::note(uint32_t number) {
  auto found = notes_.find(number);
  if (found == notes_.end()) {
    // A number with no record reads as a full-length text of null bytes with no next note, so a
    // chain ends there.
    noteText_.assign(paf::kNoteTextLength, '\0');
    return {0, noteText_};
  }
  noteText_ = found->second.text;
  return {found->second.next, noteText_};
}

// Given names "John" and "A" with surname "Smith" and title "Jr" give "John A Smith Jr". A living
// person shows "Living " in place of the given names and no title, but keeps the surname. Each
// given name brings its own blank, so surname first without a title ends in one: "Smith John A ".
void MemoryFamily::appendName(std::string& out, const family::Person& person,
                              family::NameOrder order) {
  const MemoryPerson& held = people_.at(person.rin);
  std::string given;
  if (person.living) {
    given = "Living ";
  } else {
    for (const std::string& name : held.givenNames) given += name + " ";
  }
  const std::string surname = held.surname.empty() ? "????" : held.surname;
  std::string title = held.title.empty() || person.living ? "" : " " + held.title;
  if (order == family::NameOrder::kGivenFirst) {
    out += given + surname + title;
  } else {
    out += surname + " " + given + title;
  }
}

const std::string& MemoryFamily::textOf(const family::TextKey& key) const {
  uint32_t number = key.values[1];
  switch (key.values[0]) {
    case kBirthDate: return people_.at(number).birthDate;
    case kBirthPlace: return people_.at(number).birthPlace;
    case kDeathDate: return people_.at(number).deathDate;
    case kDeathPlace: return people_.at(number).deathPlace;
    case kDate: return families_.at(number).date;
    case kPlace: return families_.at(number).place;
    // Returns a reference, so the empty text must outlive the call; kNoText does.
    default: return kNoText;
  }
}

void MemoryFamily::appendDate(std::string& out, const family::TextKey& date) {
  out += textOf(date);
}

void MemoryFamily::appendPlace(std::string& out, const family::TextKey& place) {
  out += textOf(place);
}

}  // namespace testsupport
