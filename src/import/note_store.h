// The notes of a file as they are read, kept compactly until the database is made.
// A note (an inline NOTE with its CONT and CONC lines, or a note record) is a unit
// of lines: each line, its CONC parts joined to it, is kept as the database will
// hold it (code page 437, wrapped to the notes pages' width), with the number of its
// characters as the file writes them and whether it is blank. An individual's notes
// are the units he names, in order; they are laid out when the database is made
// (empty lines at the end left out). A unit begun for an individual whose record
// turns out to withhold his notes is given back.
//   NoteText text(store, decoder, form); text.begin(value); text.cont(v); text.conc(v);
//   uint32_t unit = text.end();  store.linesOf(units, emit);
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "import/cp437_encoder.h"
#include "import/text_decoders.h"
#include "paf/paf_records.h"

namespace gedimport {

// The text that 65,535 note records hold, each line with its end.
constexpr uint64_t kMostNoteText = 65535ull * paf::kNoteTextLength;

struct NoteUnit {
  size_t begin = 0, end = 0;  // its lines in the store's bytes
  uint64_t characters = 0;    // each line's characters and one for its end
  uint64_t storedBytes = 0;   // what its lines that are not blank take in note records
  uint32_t replaced = 0;      // characters written as "?"
  bool withheld = false;      // a note record with a restriction
};

class NoteStore {
 public:
  // Adds a line (in the file's text form) to the unit being filled; plain when it is
  // known to be printable ASCII, which every form holds as it is.
  void addLine(std::string_view line, bool plain, TextForm form, Cp437Encoder& encoder,
               NoteUnit& unit);
  uint32_t keep(const NoteUnit& unit);
  size_t bytesSize() const { return bytes_.size(); }
  const NoteUnit& unit(uint32_t number) const { return units_[number]; }
  size_t unitCount() const { return units_.size(); }
  // Gives back every unit from number on, and their lines.
  void giveBack(uint32_t number);
  void withhold(uint32_t number) { units_[number].withheld = true; }
  // Joins the last unit to the one before it (whose lines its own follow).
  void joinLast();
  // Forgets every line and keeps no more (the notes cannot all be stored).
  void clear();
  // Calls emit with every stored line (wrapped) of the units in order, up to the last
  // line that is not blank.
  void linesOf(const std::vector<uint32_t>& units,
               const std::function<void(std::string_view)>& emit) const;

 private:
  std::string bytes_;
  std::vector<NoteUnit> units_;
  bool closed_ = false;
};

// Reads one note into a unit of the store.
class NoteText {
 public:
  NoteText(NoteStore& store, const TextDecoder& decoder, Cp437Encoder& encoder)
      : store_(store), decoder_(decoder), encoder_(encoder) {}
  void begin(std::string_view value);
  void cont(std::string_view value);
  void conc(std::string_view value);
  // The unit, kept in the store.
  uint32_t end();
  bool open() const { return open_; }
  void setWithheld() { unit_.withheld = true; }

 private:
  void append(std::string_view value);
  void endLine();

  NoteStore& store_;
  const TextDecoder& decoder_;
  Cp437Encoder& encoder_;
  NoteUnit unit_;
  std::string line_;
  bool plain_ = true;  // every value in line_ was printable ASCII
  uint64_t lineCharacters_ = 0;
  bool open_ = false;
};

}  // namespace gedimport
