// Building an individual's fields from his INDI record.
#include "import/person_builder.h"

#include "import/gedcom_name.h"
#include "import/restrictions.h"

namespace gedimport {
namespace {

// The given name of an individual whose details are withheld.
constexpr const char* kPrivateName = "Private";

const GedcomNode* eitherEvent(const GedcomNode& record, TagId tag, TagId otherwise) {
  const GedcomNode* event = firstEvent(record, tag);
  return event != nullptr ? event : firstEvent(record, otherwise);
}

}  // namespace

paf::PersonData personOf(const GedcomNode& record, char sex, FieldReader& fields) {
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
  person.birthPlace = fields.eventPlace(birth);
  FieldReader::Death death = fields.death(record);
  person.deathDate = death.date;
  person.deathPlace = death.place;
  return person;
}

}  // namespace gedimport
