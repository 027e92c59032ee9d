// Building an individual's fields from his INDI record.
#include "import/person_builder.h"

#include "import/fields/gedcom_name.h"
#include "import/fields/restrictions.h"

namespace gedimport {
namespace {

// The given name of an individual whose details are withheld.
constexpr const char* kPrivateName = "Private";

const GedcomNode* eitherEvent(const GedcomNode& record, TagId tag, TagId otherwise) {
  const GedcomNode* event = firstEvent(record, tag);
  return event != nullptr ? event : firstEvent(record, otherwise);
}

// The writer's numbers of a place it was given before, else its pieces.
void givePlace(FieldReader::WriterPlace& place, std::array<std::string, 4>& pieces,
               std::optional<paf::Place>& numbers) {
  pieces = std::move(place.pieces);
  numbers = place.numbers;
}

paf::PersonData personOf(const GedcomNode& record, char sex, FieldReader& fields,
                         FieldReader::WriterPlace& birthPlace,
                         FieldReader::WriterPlace& deathPlace) {
  paf::PersonData person;
  const GedcomNode* name = record.child(TagId::kName);
  auto part = [&](TagId tag) { return fields.text(name ? name->child(tag) : nullptr); };
  std::string value = fields.text(name), givn = part(TagId::kGivn), surn = part(TagId::kSurn),
              spfx = part(TagId::kSpfx), nsfx = part(TagId::kNsfx), npfx = part(TagId::kNpfx),
              titl = fields.text(record.child(TagId::kTitl));
  NameParts parts = splitName({value, givn, surn, spfx, nsfx, npfx, titl});
  person.surname = fields.fitPiece(parts.surname);
  person.sex = sex;
  if (isWithheld(record)) {
    person.given[0] = kPrivateName;
    return person;
  }
  for (int i = 0; i < 3; ++i) person.given[i] = fields.fitPiece(parts.given[i]);
  person.title = fields.fitPiece(parts.title);
  const GedcomNode* birth = eitherEvent(record, TagId::kBirt, TagId::kChr);
  person.birthDate = fields.eventDate(birth);
  birthPlace = fields.writerPlace(birth);
  givePlace(birthPlace, person.birthPlace, person.birthPieces);
  FieldReader::Death death = fields.death(record);
  person.deathDate = death.date;
  deathPlace = std::move(death.place);
  givePlace(deathPlace, person.deathPlace, person.deathPieces);
  return person;
}

}  // namespace

uint16_t addPersonOf(const GedcomNode& record, char sex, FieldReader& fields,
                     paf::PafWriter& writer) {
  FieldReader::WriterPlace birthPlace, deathPlace;
  uint16_t rin = writer.addPerson(personOf(record, sex, fields, birthPlace, deathPlace));
  if (rin == 0) return 0;
  // The pieces of a place given as texts now have numbers, for the next time.
  const paf::IndividualRecord& added = writer.individual(rin);
  if (!birthPlace.numbers) fields.keepPlaceNumbers(birthPlace.kept, added.birthPlace);
  if (!deathPlace.numbers) fields.keepPlaceNumbers(deathPlace.kept, added.deathPlace);
  return rin;
}

}  // namespace gedimport
