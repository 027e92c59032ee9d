// Building an individual's fields from his INDI record.
#include "import/records/person_builder.h"

#include <algorithm>

#include "import/fields/gedcom_name.h"
#include "import/fields/restrictions.h"
#include "import/survey/survey.h"

namespace gedimport {
namespace {

const GedcomNode* eitherEvent(const GedcomNode& record, TagId tag, TagId otherwise) {
  const GedcomNode* event = firstEvent(record, tag);
  return event != nullptr ? event : firstEvent(record, otherwise);
}

// Where each text stands in ReadPerson::pieces (the given names and places: the first).
constexpr size_t kGiven = 0, kSurname = 3, kTitle = 4, kBirthPlace = 5, kDeathPlace = 9;

}  // namespace

uint32_t ReadPieces::numberOf(const std::string& text) {
  if (text.empty()) return 0;
  if (uint32_t number = index_.find(text)) return number;
  texts_.push_back(text);
  auto number = static_cast<uint32_t>(texts_.size());
  index_.add(text, number);
  return number;
}

void ReadPieces::placeNumbers(const std::array<std::string, 4>& place, uint32_t serial,
                              uint32_t* numbers) {
  if (serial != 0) {
    if (places_.empty()) places_.resize(kPlaceSlots);
    PlaceSlot& slot = places_[serial % kPlaceSlots];
    if (slot.serial != serial) {
      for (size_t i = 0; i < place.size(); ++i) slot.numbers[i] = numberOf(place[i]);
      slot.serial = serial;
    }
    std::copy(slot.numbers.begin(), slot.numbers.end(), numbers);
    return;
  }
  for (size_t i = 0; i < place.size(); ++i) numbers[i] = numberOf(place[i]);
}

ReadPerson readPerson(const GedcomNode& record, char sex, FieldReader& fields, ReadPieces& pieces) {
  ReadPerson person;
  uint32_t* numbers = person.pieces.data();
  const GedcomNode* name = record.child(TagId::kName);
  std::array<std::string, 7> stored;  // the texts that are not the file's bytes as they are
  auto part = [&](TagId tag, std::string& store) {
    return fields.textIn(name ? name->child(tag) : nullptr, store);
  };
  NameParts parts = splitName({fields.textIn(name, stored[0]), part(TagId::kGivn, stored[1]),
                               part(TagId::kSurn, stored[2]), part(TagId::kSpfx, stored[3]),
                               part(TagId::kNsfx, stored[4]), part(TagId::kNpfx, stored[5]),
                               fields.textIn(record.child(TagId::kTitl), stored[6])});
  numbers[kSurname] = pieces.numberOf(fields.fitPiece(parts.surname));
  person.sex = sex;
  if (isWithheld(record)) {
    numbers[kGiven] = pieces.numberOf(kPrivateName);
    return person;
  }
  for (size_t i = 0; i < 3; ++i)
    numbers[kGiven + i] = pieces.numberOf(fields.fitPiece(parts.given[i]));
  numbers[kTitle] = pieces.numberOf(fields.fitPiece(parts.title));
  const GedcomNode* birth = eitherEvent(record, TagId::kBirt, TagId::kChr);
  person.birthDate = fields.eventDate(birth);
  uint32_t serial = 0;
  const std::array<std::string, 4>& birthPlace = fields.eventPlacePieces(birth, serial);
  pieces.placeNumbers(birthPlace, serial, numbers + kBirthPlace);
  FieldReader::Death death = fields.death(record);
  person.deathDate = death.date;
  pieces.placeNumbers(death.place, death.placeSerial, numbers + kDeathPlace);
  return person;
}

void givePeople(const std::vector<ReadPerson>& people, const ReadPieces& pieces,
                paf::PafWriter& writer) {
  // The writer's number of each piece of the reading once it was given (the first
  // time it is met, in the order the writer would have met it).
  constexpr uint32_t kNotGiven = 0xFFFFFFFFu;
  std::vector<uint32_t> given(pieces.size() + 1, kNotGiven);
  given[0] = 0;
  auto writerPiece = [&](uint32_t number) {
    if (given[number] == kNotGiven) given[number] = writer.addPiece(pieces.text(number));
    return static_cast<uint16_t>(given[number]);
  };
  for (const ReadPerson& person : people) {
    if (writer.individualCount() >= kMaxPafRecords) return;  // his pieces are not given
    paf::PersonPieces added;
    for (size_t i = 0; i < 3; ++i) added.given[i] = writerPiece(person.pieces[kGiven + i]);
    added.surname = writerPiece(person.pieces[kSurname]);
    added.title = writerPiece(person.pieces[kTitle]);
    for (size_t i = 0; i < 4; ++i) {
      added.birthPlace.pieces[i] = writerPiece(person.pieces[kBirthPlace + i]);
    }
    for (size_t i = 0; i < 4; ++i) {
      added.deathPlace.pieces[i] = writerPiece(person.pieces[kDeathPlace + i]);
    }
    added.sex = person.sex;
    added.birthDate = person.birthDate;
    added.deathDate = person.deathDate;
    writer.addPerson(added);
  }
}

}  // namespace gedimport
