// One INDI record as the writer takes it: the name in pieces (NAME with its GIVN,
// SURN, SPFX, NSFX and NPFX, the TITL), and birth (else christening) and death (else
// burial, else cremation; the place "Deceased" for one with neither date nor place)
// with date and place. An individual whose record withholds his details (RESN
// confidential or privacy) is "Private" with his surname and sex, and no title,
// dates or places. (His notes are read as the lines come: record_builder.h.) The
// individuals of a reading are read first, their texts kept once each as the
// reading's pieces, and given to the writer later, in order, each piece looked up
// in the writer once.
//   ReadPieces pieces; std::vector<ReadPerson> people;
//   people.push_back(readPerson(record, sex, fields, pieces)); ...
//   givePeople(people, pieces, writer);
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "import/fields/event_fields.h"
#include "import/input/record_tree.h"
#include "paf/paf_writer.h"
#include "platform/text/text_index.h"

namespace gedimport {

// The given name of an individual whose details are withheld.
constexpr const char* kPrivateName = "Private";

// The texts of the name and place pieces a reading met, each kept once and numbered
// from 1 in the order met; 0 stands for the empty text.
class ReadPieces {
 public:
  uint32_t numberOf(const std::string& text);
  // The numbers of a place's four pieces into numbers; a place with a serial
  // (FieldReader::eventPlacePieces; all from one reader) is looked up once while it
  // stays in the cache.
  void placeNumbers(const std::array<std::string, 4>& place, uint32_t serial, uint32_t* numbers);
  const std::string& text(uint32_t number) const { return texts_[number - 1]; }
  size_t size() const { return texts_.size(); }

 private:
  platform::TextIndex index_;
  std::vector<std::string> texts_;
  // The pieces' numbers of recent places, each in the slot its serial picks.
  struct PlaceSlot {
    uint32_t serial = 0;
    std::array<uint32_t, 4> numbers{};
  };
  static constexpr size_t kPlaceSlots = 1024;
  std::vector<PlaceSlot> places_;
};

// An individual as read: his texts as numbers of the reading's pieces, in the order
// the writer takes them (three given names, surname, title, the four pieces of the
// birth place, those of the death place).
struct ReadPerson {
  std::array<uint32_t, 13> pieces{};
  char sex = 'U';
  paf::PafDate birthDate, deathDate;
};

ReadPerson readPerson(const GedcomNode& record, char sex, FieldReader& fields, ReadPieces& pieces);

// Gives the individuals to the writer, in order (those it cannot hold any more are
// left out, as addPerson leaves them).
void givePeople(const std::vector<ReadPerson>& people, const ReadPieces& pieces,
                paf::PafWriter& writer);

}  // namespace gedimport
