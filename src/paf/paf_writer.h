// Writes a PAF 2.x database (the five files) from records built in memory: the
// fixture maker of the tests and the back end of the GEDCOM importer. Pieces are
// cut to 17 bytes and shared; marriages are chained for husband and wife; notes are
// encoded into chains of note records. Bytes the charts do not interpret are zero,
// but for the mark of a database of UTF-8 texts (paf_file.h).
//   PafWriter w; [w.setTextForm(TextForm::kUtf8);] rin = w.addPerson(...);
//   m = w.addMarriage(h, wife); w.addChild(m, c); w.setNotes(rin, lines); w.write(folder);
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "paf/paf_file.h"
#include "paf/paf_records.h"
#include "platform/text/text_index.h"

namespace paf {

// Packs a date: year 0..4095, month 0..31 (1..12 months, 13..24 status words), day
// 0..31, qualifier 0 before, 1 about, 2 plain, 3 after, addend of a dual year 0..255.
PafDate packDate(int year, int month = 0, int day = 0, int qualifier = 2, int addend = 0);

// The bytes of a text that a name or place piece keeps: a text of at most 17 bytes
// whole; a longer one cut to 17 bytes (code page 437), or (UTF-8) to at most 17 where
// a character of its own begins, never inside a letter or between it and its marks.
size_t pieceLength(std::string_view text, TextForm form);

// A person as the writer takes him: texts in the writer's text form (code page 437
// bytes unless told otherwise), cut to 17 bytes.
struct PersonData {
  std::array<std::string, 3> given;  // empty: no piece
  std::string surname;               // empty: no piece (prints as "????")
  std::string title;
  char sex = 'F';  // 'M', 'F', or 'D' for a record holding no individual
  PafDate birthDate;
  std::array<std::string, 4> birthPlace;
  PafDate deathDate;
  std::array<std::string, 4> deathPlace;

  // Calls change(text) on every text of the person (to convert them all).
  template <class Change>
  void forEachText(Change change) {
    for (std::string& text : given) change(text);
    change(surname);
    change(title);
    for (std::string& text : birthPlace) change(text);
    for (std::string& text : deathPlace) change(text);
  }
};

// A person whose texts the writer holds already, as the numbers of their pieces
// (PafWriter::addPiece).
struct PersonPieces {
  std::array<uint16_t, 3> given{};
  uint16_t surname = 0, title = 0;
  char sex = 'F';
  PafDate birthDate;
  Place birthPlace;
  PafDate deathDate;
  Place deathPlace;
};

class PafWriter {
 public:
  // The character set of every text given from now on: with kUtf8 the texts are
  // UTF-8, the name file carries the mark, and a piece is cut to 17 bytes where a
  // character begins, never inside a letter or between a letter and its marks.
  // Called before the first text is added; code page 437 by default.
  void setTextForm(TextForm form);
  TextForm textForm() const { return textForm_; }
  // Adds an individual; the result is his RIN, 1 for the first, or 0 (nothing added)
  // once 65535 individuals are held.
  uint16_t addPerson(const PersonData& person);
  uint16_t addPerson(const PersonPieces& person);
  // Adds a marriage, appended to the end of the husband's and the wife's chains (either
  // may be 0). The result is the marriage number, 1 for the first, or 0 (nothing
  // added) once 65535 marriages are held.
  uint16_t addMarriage(uint16_t husband, uint16_t wife, PafDate date = {},
                       const std::array<std::string, 4>& place = {});
  // Makes the marriage the child's parents' marriage, unless he already has one: the
  // first family that names him wins.
  void addChild(uint16_t marriage, uint16_t child);
  // Notes as lines: each prints as one notes line. Marker byte 1 begins the note
  // unless markerFirst is false (then the first line continues the heading line).
  // Empty lines are stored as two blanks, one-byte lines get a trailing blank. A
  // zero byte inside a line ends it there; a line (after the first) that begins
  // with byte 1 reads as the marker. No lines: no notes. A chain that would pass
  // note number 65535 is not stored (firstNote stays as it was). Setting notes
  // again starts a new chain; the old records stay unused in the file.
  void setNotes(uint16_t rin, const std::vector<std::string>& lines, bool markerFirst = true);
  // The same in two steps: the records the lines are laid out in (from any thread;
  // lines calls the function it is given with each, so that many lines need not be
  // held at once), then those records stored as his notes.
  using LineFeed = std::function<void(const std::function<void(std::string_view)>&)>;
  using NoteRecordText = std::array<unsigned char, kNoteTextLength>;
  static std::vector<NoteRecordText> noteRecordsOf(const LineFeed& lines, bool markerFirst = true);
  void setNoteRecords(uint16_t rin, const std::vector<NoteRecordText>& records);
  // Room for this many more note records, to be stored without moving the others.
  void reserveNotes(size_t more);
  // Notes as raw record texts: one chain record per element, each padded with zero
  // bytes (or cut) to 254 bytes. The same limits as setNotes.
  void setRawNotes(uint16_t rin, const std::vector<std::string>& recordTexts);
  // A name or place piece (deduplicated, cut to 17 bytes, at a character boundary in
  // a UTF-8 database, and at a NUL); 0 for the empty text, and 0 once 65535 pieces
  // are held.
  uint16_t addPiece(const std::string& text);
  // The four pieces of a place (empty parts give 0).
  Place addPlace(const std::array<std::string, 4>& parts);

  // Direct access, for fixtures that need damaged or unusual links; a number that
  // was not given out throws std::out_of_range.
  IndividualRecord& individual(uint16_t rin);
  MarriageRecord& marriage(uint16_t number);
  NoteRecord& note(uint16_t number);
  uint16_t individualCount() const;
  uint16_t marriageCount() const;
  uint16_t noteCount() const;
  uint16_t pieceCount() const;
  // Header count written for a kind instead of the real one (damaged headers): the
  // text fills bytes 1 to 10 of record 0 (cut to 10, padded with zero bytes);
  // nullopt restores the real count " %-9d".
  void overrideHeaderCount(int kind, std::optional<std::string> countField);

  // Writes name2.dat, indiv2.dat, marr2.dat, notes2.dat and namadd2.dat into the
  // folder (overwriting them; a link or anything but a regular file at a name is
  // refused); suffix is appended to each file name (the importer writes under
  // temporary names), and with sync each file is synced to the disk; the five are
  // written one after the other, each made whole in memory first. False when a
  // file cannot be written; then failure, when given, names the first file that
  // could not be and the error number why.
  struct WriteFailure {
    std::string path;
    int error = 0;
  };
  bool write(const std::string& folder, const std::string& suffix = "", bool sync = false,
             WriteFailure* failure = nullptr) const;

 private:
  using NoteText = NoteRecordText;
  void chainMarriage(uint16_t rin, uint16_t number);
  void setNoteChain(uint16_t rin, const std::vector<NoteText>& texts);
  // The contents of the file of that kind (kNameFile, ...), as it is written.
  std::string fileOfKind(int kind) const;
  std::string nameFile() const;
  // The mark of a UTF-8 database in record 0 of the name file, when it is one.
  void markTextForm(std::string& nameFile) const;
  std::string individualFile() const;
  std::string marriageFile() const;
  std::string notesFile() const;
  std::string nameAddressFile() const;
  template <class Record, class Encode>
  std::string recordFile(int kind, const std::vector<Record>& records, Encode encode) const;

  std::vector<IndividualRecord> individuals_;  // index RIN - 1
  std::vector<uint16_t> lastMarriage_;         // per RIN - 1: end of his chain, 0 none
  std::vector<MarriageRecord> marriages_;
  std::vector<NoteRecord> notes_;
  std::vector<std::string> pieces_;
  platform::TextIndex pieceNumbers_;
  std::array<std::optional<std::string>, 5> headerOverrides_;
  TextForm textForm_ = TextForm::kCp437;
};

}  // namespace paf
