// Reading the people of a database (see family_people.h).
#include "site/people/family_people.h"

#include <cstdio>

#include "format/paf_format.h"
#include "format/stored_text.h"
#include "paf/paf_records.h"
#include "site/failure/site_failure.h"

namespace site {
namespace {

std::string pieceText(uint16_t piece) {
  return piece == 0 ? std::string() : utf8OfStored(paf::readNameRecord(piece).text);
}

Person personOf(const paf::IndividualRecord& record) {
  Person person;
  person.rin = record.rin;
  std::string name = format::formatName(record);
  person.name = utf8OfStored(name);
  for (uint16_t piece : record.givenPieces) {
    if (piece == 0) continue;
    if (!person.given.empty()) person.given += ' ';
    person.given += pieceText(piece);
  }
  person.surname = pieceText(record.surnamePiece);
  person.title = pieceText(record.titlePiece);
  person.birth = record.birthDate;
  person.death = record.deathDate;
  return person;
}

}  // namespace

std::string utf8OfStored(std::string_view stored) {
  return format::storedAsUtf8(stored);
}

ShownName shownName(const Person& person) {
  if (person.living) return {"Living", person.surname, ""};
  return {person.given, person.surname, person.title};
}

std::string fullName(const ShownName& name) {
  std::string text;
  for (std::string_view part : {name.given, name.surname, name.title}) {
    if (part.empty()) continue;
    if (!text.empty()) text += ' ';
    text += part;
  }
  return text.empty() ? "????" : text;
}

std::vector<Person> readPeople(const OpenDatabase& database) {
  std::vector<Person> people;
  people.reserve(database.lastRin());
  for (uint32_t rin = 1; rin <= database.lastRin(); ++rin) {
    paf::IndividualRecord record = paf::readIndividual(static_cast<uint16_t>(rin));
    if (record.sex != 'D') people.push_back(personOf(record));
  }
  std::fflush(stdout);  // any read errors of the records before what pedsite says
  return people;
}

void markLiving(std::vector<Person>& people, const std::vector<bool>& living) {
  for (Person& person : people) person.living = person.rin < living.size() && living[person.rin];
}

}  // namespace site
