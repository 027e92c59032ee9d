// The PAF database as the chart engine's family reader (see paf_family_reader.h):
// the records of the record readers, their piece numbers and packed dates kept in
// the text keys, and the texts made as the formats of format/paf_format.h make them.
#include "family/paf_family_reader.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "format/paf_format.h"
#include "paf/paf_file.h"
#include "platform/ending/fatal.h"

namespace family {
namespace {

// A record number of the PAF files: the low 16 bits, as the database holds them.
uint16_t pafNumber(uint32_t number) {
  return static_cast<uint16_t>(number);
}

TextKey placeKey(const paf::Place& place) {
  TextKey key;
  for (int i = 0; i < 4; ++i) key.values[i] = place.pieces[i];
  return key;
}

paf::Place placeOf(const TextKey& key) {
  paf::Place place;
  for (int i = 0; i < 4; ++i) place.pieces[i] = pafNumber(key.values[i]);
  return place;
}

TextKey dateKey(const paf::PafDate& date) {
  TextKey key;
  uint32_t packed = 0;
  std::memcpy(&packed, date.bytes, sizeof date.bytes);
  key.values[0] = packed;
  return key;
}

paf::PafDate dateOf(const TextKey& key) {
  paf::PafDate date;
  std::memcpy(date.bytes, &key.values[0], sizeof date.bytes);
  return date;
}

// The name pieces: given names 1 to 3, surname, title.
TextKey nameKey(const paf::IndividualRecord& record) {
  TextKey key;
  for (int i = 0; i < 3; ++i) key.values[i] = record.givenPieces[i];
  key.values[3] = record.surnamePiece;
  key.values[4] = record.titlePiece;
  return key;
}

// The record the name formats take: the pieces and whether he is shown as living.
paf::IndividualRecord namedRecord(const Person& person) {
  paf::IndividualRecord record;
  for (int i = 0; i < 3; ++i) record.givenPieces[i] = pafNumber(person.name.values[i]);
  record.surnamePiece = pafNumber(person.name.values[3]);
  record.titlePiece = pafNumber(person.name.values[4]);
  record.living = person.living;
  return record;
}

}  // namespace

uint32_t PafFamilyReader::highestRin() const {
  return paf::pafFileOfKind(paf::kIndividualFile)->rec_count;
}

void PafFamilyReader::setLiving(std::vector<bool> living) {
  living_ = std::move(living);
}

uint64_t PafFamilyReader::recordsReadFromFiles() const {
  return paf::recordsReadFromFiles();
}

paf::TextForm PafFamilyReader::textForm() const {
  return paf::databaseTextForm();
}

Person PafFamilyReader::person(uint32_t rin) {
  Person person;
  uint32_t highest = highestRin();
  if (highest == 0) {
    platform::fatal(stderr, "\nApplication err.  Must fill in rin_max. Aborting\n");
  }
  if (rin > highest) rin = 0;  // the empty record, as for any RIN above the highest
  paf::IndividualRecord record = paf::readStoredIndividual(pafNumber(rin), pafNumber(highest));
  if (record.rin != 0 && isLiving(rin)) paf::maskLivingPerson(record);
  person.rin = record.rin;
  person.sex = record.sex;
  person.living = record.living;
  person.parentsFamily = record.parentsMarriage;
  person.firstFamily = record.firstMarriage;
  person.firstNote = record.firstNote;
  person.name = nameKey(record);
  person.birthDate = dateKey(record.birthDate);
  person.birthPlace = placeKey(record.birthPlace);
  person.deathDate = dateKey(record.deathDate);
  person.deathPlace = placeKey(record.deathPlace);
  return person;
}

Family PafFamilyReader::family(uint32_t number) {
  paf::MarriageRecord record = paf::readStoredMarriage(pafNumber(number));
  if (isLiving(record.husband) || isLiving(record.wife)) paf::maskMarriageOfLiving(record);
  Family family;
  family.number = record.marriageNumber;
  family.husband = record.husband;
  family.wife = record.wife;
  family.husbandNextFamily = record.husbandNextMarriage;
  family.wifeNextFamily = record.wifeNextMarriage;
  family.date = dateKey(record.marriageDate);
  family.place = placeKey(record.marriagePlace);
  return family;
}

NotePiece PafFamilyReader::note(uint32_t number) {
  note_ = paf::readNote(pafNumber(number));
  return {note_.nextNote,
          std::string_view(reinterpret_cast<const char*>(note_.text), paf::kNoteTextLength)};
}

void PafFamilyReader::appendName(std::string& out, const Person& person, NameOrder order) {
  paf::IndividualRecord record = namedRecord(person);
  if (order == NameOrder::kGivenFirst) {
    format::appendName(out, record);
  } else {
    format::appendNameSurnameFirst(out, record);
  }
}

void PafFamilyReader::appendDate(std::string& out, const TextKey& date) {
  format::appendDate(out, dateOf(date));
}

void PafFamilyReader::appendPlace(std::string& out, const TextKey& place) {
  format::appendPlace(out, placeOf(place));
}

}  // namespace family
