// The notes of a file as they are read, kept compactly until the database is made.
// A note (an inline NOTE with its CONT and CONC lines, or a note record) is a unit
// of lines: each line, its CONC parts joined to it, is kept as the database will
// hold it (in the database's form, wrapped to the notes pages' width), with the
// number of its characters as the file writes them and whether it is blank, and the
// first character of the unit written as "?", if any, with its line and context. An
// individual's notes are the units he names, in order; they are laid out when the
// database is made (empty lines at the end left out). A unit begun for an individual
// whose record turns out to withhold his notes is given back.
//   NoteText text(store, decoder, encoder); text.begin(value, line); text.cont(v, line);
//   text.conc(v, line); uint32_t unit = text.end();  store.linesOf(units, emit);
//   store.replacementIn(unit)
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "import/charsets/replacements.h"
#include "import/charsets/text_decoders.h"
#include "import/charsets/text_encoder.h"
#include "import/fields/growing_bytes.h"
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

// Where the lines of the file that a note line is joined from (a NOTE or CONT line
// and the CONC lines after it) begin in its text, and their numbers.
struct NoteLineStarts {
  std::vector<std::pair<size_t, uint64_t>> starts;  // in the order of the text, at most 4,096
  uint64_t lineAt(size_t at) const;
};

class NoteStore {
 public:
  // Adds a line (in the file's text form, from the lines of the file given) to the
  // unit being filled; plain when it is known to be printable ASCII, which every form
  // holds as it is.
  void addLine(std::string_view line, bool plain, TextForm form, TextEncoder& encoder,
               NoteUnit& unit, const NoteLineStarts& lines);
  uint32_t keep(const NoteUnit& unit);
  size_t bytesSize() const { return bytes_.size(); }
  const NoteUnit& unit(uint32_t number) const { return units_[number]; }
  size_t unitCount() const { return units_.size(); }
  // Gives back every unit from number on, and their lines.
  void giveBack(uint32_t number);
  void withhold(uint32_t number);
  // Joins the last unit to the one before it (whose lines its own follow).
  void joinLast();
  // Forgets every line and keeps no more (the notes cannot all be stored).
  void clear();
  // Calls emit with every stored line (wrapped) of the units in order, up to the last
  // line that is not blank.
  void linesOf(const std::vector<uint32_t>& units,
               const std::function<void(std::string_view)>& emit) const;
  // The unit's first character written as "?", or nullptr.
  const Replacement* replacementIn(uint32_t number) const;

 private:
  GrowingBytes bytes_;
  std::vector<NoteUnit> units_;
  // The first replacement of each unit that has one, in the order of the units.
  using Entry = std::pair<uint32_t, Replacement>;
  std::vector<Entry>::const_iterator entryOf(uint32_t number) const;
  std::vector<Entry> replacements_;
  bool closed_ = false;
};

// Reads one note into a unit of the store.
class NoteText {
 public:
  NoteText(NoteStore& store, const TextDecoder& decoder, TextEncoder& encoder)
      : store_(store), decoder_(decoder), encoder_(encoder) {}
  // Each with the number of the line that gives the value.
  void begin(std::string_view value, uint64_t lineNumber);
  void cont(std::string_view value, uint64_t lineNumber);
  void conc(std::string_view value, uint64_t lineNumber);
  // The unit, kept in the store.
  uint32_t end();
  bool open() const { return open_; }
  void setWithheld() { unit_.withheld = true; }

 private:
  void append(std::string_view value);
  void endLine();

  NoteStore& store_;
  const TextDecoder& decoder_;
  TextEncoder& encoder_;
  NoteUnit unit_;
  std::string line_;
  bool plain_ = true;          // every value in line_ was printable ASCII
  NoteLineStarts lineStarts_;  // of line_
  uint64_t lineCharacters_ = 0;
  bool open_ = false;
};

}  // namespace gedimport
