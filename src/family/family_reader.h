// The family as the chart engine reads it: individuals, families (marriages), the
// texts of their names, dates and places, and notes, through an interface of its
// own, so that the engine draws from whatever holds the family. The reading of the
// five PAF files is one implementation (paf_family_reader.h).
//
// The contract of a reader:
// - Numbers of people (RINs), families and notes are 32-bit; 0 is none. A reader
//   gives the numbers its source holds: the PAF reader gives 16-bit ones, as stored.
// - person(rin) gives the individual of that number; the empty Person (rin 0) for 0
//   or above highestRin(). A record that holds no individual has sex 'D'.
//   family(number) and note(number) give what the source holds under any number
//   (an empty family or note where it holds none).
// - A living person (privacy) comes masked: living set, no dates, places or notes;
//   his name gives "Living" for the given names. A family with a living partner
//   comes without its date and place. Who is living the reader is told (setLiving)
//   and keeps for itself: nothing of it lives outside the reader.
// - Texts are given whole, as the source holds them, in the character set of
//   textForm(): a name given names first or surname first, a date as the charts
//   print it, a place with its parts joined by commas. Nothing is cut to a width:
//   the chart cuts them by its columns. The TextKey of a record is how the reader
//   finds its text again; its users pass it back and never read it.
// - Reads happen when asked, in the order asked, and a reader reports damage where
//   and when its source does (the PAF reader: "Error in read %u" on standard output
//   for a record it cannot read, each time it is read).
// - A note is read in pieces: the text of one piece and the number of the next (0
//   at the end). A chain that comes round again is the caller's to stop.
//   reader.person(rin) -> reader.family(person.parentsFamily) -> reader.person(wife)
//   -> reader.appendName(out, person, NameOrder::kGivenFirst) ...
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "paf/paf_file.h"

namespace family {

// How a reader finds a text again (opaque to its users).
struct TextKey {
  std::array<uint32_t, 5> values{};
};

struct Person {
  uint32_t rin = 0;  // the number read; 0 in the empty record
  char sex = 0;      // 'M' a man, 'D' a record that holds no individual
  bool living = false;
  uint32_t parentsFamily = 0;
  uint32_t firstFamily = 0;  // the first of his families (the chain goes on in them)
  uint32_t firstNote = 0;
  TextKey name;
  TextKey birthDate, birthPlace, deathDate, deathPlace;
};

struct Family {
  uint32_t number = 0;
  uint32_t husband = 0;
  uint32_t wife = 0;
  uint32_t husbandNextFamily = 0;  // the next family in the husband's chain
  uint32_t wifeNextFamily = 0;
  TextKey date, place;
};

struct NotePiece {
  uint32_t next = 0;
  std::string_view text;  // valid until the next read of the reader
};

enum class NameOrder { kGivenFirst, kSurnameFirst };

class FamilyReader {
 public:
  virtual ~FamilyReader() = default;

  virtual uint32_t highestRin() const = 0;
  // Marks the living (index RIN, 0 to highestRin()): from then on they come masked.
  virtual void setLiving(std::vector<bool> living) = 0;
  // The character set of every text the reader gives.
  virtual paf::TextForm textForm() const = 0;

  virtual Person person(uint32_t rin) = 0;
  virtual Family family(uint32_t number) = 0;
  virtual NotePiece note(uint32_t number) = 0;
  // A count that grows with every record read from a file rather than from memory.
  // While it stays the same, reading a person or a family again gives the same and
  // shows nothing, so a caller may keep what it read. A reader of memory keeps 0.
  virtual uint64_t recordsReadFromFiles() const { return 0; }

  // Given names first: "A B S T"; surname first: "S A B " and "  T" for a title.
  virtual void appendName(std::string& out, const Person& person, NameOrder order) = 0;
  virtual void appendDate(std::string& out, const TextKey& date) = 0;
  virtual void appendPlace(std::string& out, const TextKey& place) = 0;
};

}  // namespace family
