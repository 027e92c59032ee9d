// The records of the PAF files, on disk (packed, little-endian, unsigned 16-bit
// record numbers) and in memory, and their readers. Link fields hold 0 for none.
//   readIndividual(rin) checks rin_max; readNameRecord, readMarriage and readNote
//   read whatever number they are given.
// With living people marked (privacy), the readers give the run's view of them: a
// living person's record without given names, title, dates, places and notes, and a
// marriage with a living partner without its date and place. The stored readers give
// the records as stored and leave the marking to their caller (the chart engine's
// reader keeps its own, family/paf_family_reader.h).
#pragma once

#include <cstdint>
#include <vector>

namespace paf {

// A date packed into 4 bytes, in stored order; all zero means no date.
struct PafDate {
  uint8_t bytes[4] = {0, 0, 0, 0};
};

// Four name-piece numbers, the parts of a place in printing order.
struct Place {
  uint16_t pieces[4] = {0, 0, 0, 0};
};

constexpr int kNameRecordLength = 21;
constexpr int kIndividualRecordLength = 92;
constexpr int kMarriageRecordLength = 28;
constexpr int kNoteRecordLength = 256;
constexpr int kNameAddressRecordLength = 224;
constexpr int kPieceTextLength = 17;
constexpr int kNoteTextLength = 254;

struct NameRecord {
  char text[kPieceTextLength + 1] = {};  // always terminated
};

struct IndividualRecord {
  uint16_t surnamePiece = 0;
  uint16_t givenPieces[3] = {0, 0, 0};
  uint16_t titlePiece = 0;
  char sex = 0;  // 'M' a man, 'D' a record that holds no individual
  PafDate birthDate;
  Place birthPlace;
  PafDate deathDate;
  Place deathPlace;
  uint16_t firstMarriage = 0;
  uint16_t parentsMarriage = 0;
  uint16_t firstNote = 0;
  uint16_t rin = 0;     // the RIN the record was read under; 0 in the empty record
  bool living = false;  // shown as a living person: "Living" for his given names
};

struct MarriageRecord {
  uint16_t husband = 0;
  uint16_t wife = 0;
  PafDate marriageDate;
  Place marriagePlace;
  uint16_t wifeNextMarriage = 0;
  uint16_t husbandNextMarriage = 0;
  uint16_t marriageNumber = 0;  // the number the record was read under
};

struct NoteRecord {
  uint16_t nextNote = 0;
  unsigned char text[kNoteTextLength] = {};
};

// Byte offsets of the fields on disk.
namespace layout {
constexpr int kPieceText = 2;
constexpr int kSurname = 0, kGiven = 2, kTitle = 8, kSex = 10, kBirthDate = 11, kBirthPlace = 15,
              kDeathDate = 35, kDeathPlace = 39, kFirstMarriage = 76, kParentsMarriage = 78,
              kFirstNote = 90;
constexpr int kHusband = 0, kWife = 2, kMarriageDate = 6, kMarriagePlace = 10,
              kWifeNextMarriage = 23, kHusbandNextMarriage = 25;
constexpr int kNextNote = 0, kNoteText = 2;
}  // namespace layout

// The highest valid RIN (kept with the file table, paf_file.h).
extern uint16_t rin_max;

// The fields of a raw record, as the readers take them (no check, nothing masked).
IndividualRecord decodeIndividual(const unsigned char* raw, uint16_t rin);
MarriageRecord decodeMarriage(const unsigned char* raw, uint16_t n);

// Marks the living people by RIN (index RIN, true for living); an empty table, the
// default, marks nobody. The readers below give the masked records from then on.
void setLivingPeople(std::vector<bool> living);
bool isLiving(uint16_t rin);

// What a run shows of a living person: his surname, sex and family links only.
void maskLivingPerson(IndividualRecord& person);
// What a run shows of a marriage with a living partner: no date, no place.
void maskMarriageOfLiving(MarriageRecord& marriage);

// The individual as stored; the empty record for RIN 0 or above highestRin.
IndividualRecord readStoredIndividual(uint16_t rin, uint16_t highestRin);
MarriageRecord readStoredMarriage(uint16_t n);

NameRecord readNameRecord(uint16_t n);
// The individual of that RIN; the empty record for RIN 0 or above rin_max. With
// rin_max still 0 the run ends: "\nApplication err.  Must fill in rin_max. Aborting\n".
IndividualRecord readIndividual(uint16_t rin);
MarriageRecord readMarriage(uint16_t n);
NoteRecord readNote(uint16_t n);

}  // namespace paf
