// Decoding of the raw PAF records into their in-memory structures (see
// paf_records.h). Numbers on disk are little-endian and unsigned; every field is
// taken from its fixed offset, and the bytes between the fields are ignored.
#include "paf/paf_records.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "paf/paf_file.h"
#include "platform/ending/fatal.h"

namespace paf {
namespace {

uint16_t get16(const unsigned char* record, int offset) {
  return static_cast<uint16_t>(record[offset] | (record[offset + 1] << 8));
}

PafDate getDate(const unsigned char* record, int offset) {
  PafDate date;
  std::memcpy(date.bytes, record + offset, sizeof date.bytes);
  return date;
}

Place getPlace(const unsigned char* record, int offset) {
  Place place;
  for (int i = 0; i < 4; ++i) place.pieces[i] = get16(record, offset + 2 * i);
  return place;
}

void readRecordOfKind(int kind, uint16_t n, unsigned char* buffer) {
  readPafRecord(*pafFileOfKind(kind), n, buffer);
}

// Index RIN: true for a person shown as living; empty when nobody is.
std::vector<bool> livingPeople;

}  // namespace

NameRecord readNameRecord(uint16_t n) {
  unsigned char raw[kNameRecordLength];
  readRecordOfKind(kNameFile, n, raw);
  NameRecord name;
  // The text ends at its first NUL, or after 17 bytes when none is among them.
  for (int i = 0; i < kPieceTextLength && raw[layout::kPieceText + i] != 0; ++i) {
    name.text[i] = static_cast<char>(raw[layout::kPieceText + i]);
  }
  return name;
}

IndividualRecord decodeIndividual(const unsigned char* raw, uint16_t rin) {
  using namespace layout;
  IndividualRecord person;
  person.surnamePiece = get16(raw, kSurname);
  for (int i = 0; i < 3; ++i) person.givenPieces[i] = get16(raw, kGiven + 2 * i);
  person.titlePiece = get16(raw, kTitle);
  person.sex = static_cast<char>(raw[kSex]);
  person.birthDate = getDate(raw, kBirthDate);
  person.birthPlace = getPlace(raw, kBirthPlace);
  person.deathDate = getDate(raw, kDeathDate);
  person.deathPlace = getPlace(raw, kDeathPlace);
  person.firstMarriage = get16(raw, kFirstMarriage);
  person.parentsMarriage = get16(raw, kParentsMarriage);
  person.firstNote = get16(raw, kFirstNote);
  person.rin = rin;
  return person;
}

MarriageRecord decodeMarriage(const unsigned char* raw, uint16_t n) {
  using namespace layout;
  MarriageRecord marriage;
  marriage.husband = get16(raw, kHusband);
  marriage.wife = get16(raw, kWife);
  marriage.marriageDate = getDate(raw, kMarriageDate);
  marriage.marriagePlace = getPlace(raw, kMarriagePlace);
  marriage.wifeNextMarriage = get16(raw, kWifeNextMarriage);
  marriage.husbandNextMarriage = get16(raw, kHusbandNextMarriage);
  marriage.marriageNumber = n;
  return marriage;
}

void maskLivingPerson(IndividualRecord& person) {
  for (uint16_t& piece : person.givenPieces) piece = 0;
  person.titlePiece = 0;
  person.birthDate = PafDate();
  person.birthPlace = Place();
  person.deathDate = PafDate();
  person.deathPlace = Place();
  person.firstNote = 0;
  person.living = true;
}

void maskMarriageOfLiving(MarriageRecord& marriage) {
  marriage.marriageDate = PafDate();
  marriage.marriagePlace = Place();
}

IndividualRecord readStoredIndividual(uint16_t rin, uint16_t highestRin) {
  if (rin == 0 || rin > highestRin) return IndividualRecord();
  unsigned char raw[kIndividualRecordLength];
  readRecordOfKind(kIndividualFile, rin, raw);
  return decodeIndividual(raw, rin);
}

MarriageRecord readStoredMarriage(uint16_t n) {
  unsigned char raw[kMarriageRecordLength];
  readRecordOfKind(kMarriageFile, n, raw);
  return decodeMarriage(raw, n);
}

void setLivingPeople(std::vector<bool> living) {
  livingPeople = std::move(living);
}

bool isLiving(uint16_t rin) {
  return rin < livingPeople.size() && livingPeople[rin];
}

IndividualRecord readIndividual(uint16_t rin) {
  if (rin_max == 0) {
    platform::fatal(stderr, "\nApplication err.  Must fill in rin_max. Aborting\n");
  }
  IndividualRecord person = readStoredIndividual(rin, rin_max);
  if (person.rin != 0 && isLiving(rin)) maskLivingPerson(person);
  return person;
}

MarriageRecord readMarriage(uint16_t n) {
  MarriageRecord marriage = readStoredMarriage(n);
  if (isLiving(marriage.husband) || isLiving(marriage.wife)) maskMarriageOfLiving(marriage);
  return marriage;
}

NoteRecord readNote(uint16_t n) {
  unsigned char raw[kNoteRecordLength];
  readRecordOfKind(kNotesFile, n, raw);
  NoteRecord note;
  note.nextNote = get16(raw, layout::kNextNote);
  std::memcpy(note.text, raw + layout::kNoteText, kNoteTextLength);
  return note;
}

}  // namespace paf
