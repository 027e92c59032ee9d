// Building an individual's fields from his INDI record.
#include "import/person_builder.h"

#include "import/gedcom_name.h"
#include "import/restrictions.h"

namespace gedimport {
namespace {

// The given name of an individual whose details are withheld.
constexpr const char* kPrivateName = "Private";

const GedcomNode* eitherEvent(const GedcomNode& record, std::string_view tag,
                              std::string_view otherwise) {
  const GedcomNode* event = firstEvent(record, tag);
  return event != nullptr ? event : firstEvent(record, otherwise);
}

}  // namespace

paf::PersonData personOf(const GedcomNode& record, char sex, FieldReader& fields) {
  paf::PersonData person;
  const GedcomNode* name = record.child("NAME");
  auto part = [&](const char* tag) { return fields.text(name ? name->child(tag) : nullptr); };
  std::string value = fields.text(name), givn = part("GIVN"), surn = part("SURN"),
              spfx = part("SPFX"), nsfx = part("NSFX"), npfx = part("NPFX"),
              titl = fields.text(record.child("TITL"));
  NameParts parts = splitName({value, givn, surn, spfx, nsfx, npfx, titl});
  person.surname = fields.fitPiece(parts.surname);
  person.sex = sex;
  if (isWithheld(record)) {
    person.given[0] = kPrivateName;
    return person;
  }
  for (int i = 0; i < 3; ++i) person.given[i] = fields.fitPiece(parts.given[i]);
  person.title = fields.fitPiece(parts.title);
  const GedcomNode* birth = eitherEvent(record, "BIRT", "CHR");
  person.birthDate = fields.eventDate(birth);
  person.birthPlace = fields.eventPlace(birth);
  FieldReader::Death death = fields.death(record);
  person.deathDate = death.date;
  person.deathPlace = death.place;
  return person;
}

}  // namespace gedimport
