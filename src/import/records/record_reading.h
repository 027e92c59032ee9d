// What the second pass keeps of the records while it reads them (record_builder.h):
// for each individual his fields, read when his record ends (person_builder.h), his
// FAMS and FAMC links and his notes; for each family its links and its marriage's
// date and place; for each note record that an individual names, its text. The
// builder reads the lines in, RecordReading::finish hands what was kept to the
// writer, the linking and the notes.
//   RecordReading reading(survey, decoder, form, counts, fields); reading.take(line); ...
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "import/fields/event_fields.h"
#include "import/fields/note_store.h"
#include "import/input/record_tree.h"
#include "import/records/person_builder.h"
#include "import/records/record_builder.h"
#include "import/survey/survey.h"

namespace gedimport {

struct ChildLink {
  uint16_t rin;
  bool birth;  // what the CHIL line says of the link
};

struct FamilyLinks {
  uint16_t husband = 0;
  uint16_t wife = 0;
  std::vector<ChildLink> children;
  paf::PafDate date;
  std::array<std::string, 4> place;
};

struct ParentLink {
  uint16_t child, family;
  bool birth;
};

// A set of numbers up to 65,535 with their kind of link, cleared for every record.
class SeenLinks {
 public:
  // True the first time the pair is put in since the last clear.
  bool put(uint16_t number, bool birth);
  void clear();

 private:
  std::vector<bool> seen_ = std::vector<bool>(2 * 65536);
  std::vector<uint32_t> touched_;
};

// What was kept of the file, for the end of the build.
struct KeptRecords {
  std::vector<ReadPerson> people;           // in RIN order, for the writer
  ReadPieces pieces;                        // their texts
  std::vector<char> explicitSex;            // by RIN - 1: 'M', 'F', or 0
  std::vector<char> impliedSex;             // by RIN: from HUSB and WIFE lines, 0 none
  std::vector<std::vector<uint16_t>> fams;  // of every individual read, in RIN order
  std::vector<ParentLink> famc;             // in file order
  std::vector<FamilyLinks> families;        // by number - 1
  std::vector<uint32_t> noteItems;          // of every individual, in RIN order
  std::vector<size_t> noteItemsFrom;        // by RIN - 1: where his items begin
  // The unit of each note record kept, by record number (in their order).
  std::vector<std::pair<uint32_t, uint32_t>> noteRecordUnits;
  // The unit of the note record, or nullptr when it was not kept.
  const uint32_t* unitOfRecord(uint32_t record) const;
  NoteStore notes;
  uint64_t storedNoteBytes = 0;  // what the notes kept will take at least
  bool notesOverflow = false;    // more notes than any database holds
};

// An item of an individual's notes: a unit of the store, or (with the flag clear) a
// note record by number.
constexpr uint32_t kInlineNote = 0x80000000u;

class RecordReading {
 public:
  RecordReading(const Survey& survey, const TextDecoder& decoder, paf::TextForm form,
                ImportCounts& counts, FieldReader& fields);
  void take(const GedcomLine& line);
  // The first level from which the lines that may follow are of no use to the
  // reading, as it stands after the last line taken (LineParser::passOverFrom): in a
  // record it does not read, every line under the record's own; else a line of level
  // 2 or 3 is read only under a line kept in the tree (keepInTree), as a note's CONT
  // or CONC or under a link (its PEDI). Any other would change nothing but inTree_
  // at its level, which no line reads before a line at that level or above it is
  // taken again; nothing deeper than 3 is read.
  int firstLevelUnused() const {
    if (kind_ == Kind::kOther) return 1;
    if (!inTree_[1] && !noteOpen_ && !linkOpen_) return 2;
    return inTree_[2] ? 4 : 3;
  }
  // Ends the last record.
  KeptRecords& finish();
  // True when the records were not those the survey counted: the file changed
  // between the passes (what was kept is then not to be used).
  bool changed() const;

 private:
  enum class Kind { kOther, kPerson, kFamily, kNote };
  void startRecord(const GedcomLine& line);
  void endRecord();
  void closeBelow(int level);
  void takePersonLine(const GedcomLine& line);
  void takeFamilyLine(const GedcomLine& line);
  void takeNoteLine(const GedcomLine& line);
  bool keepInTree(const GedcomLine& line);
  void noteEventData(TagId tag, std::string_view value);
  void closeEvent();
  void closeLink();
  void closeNote();
  void endPerson();
  void endFamily();
  void endNoteRecord();
  uint16_t resolve(const platform::TextIndex& index, const GedcomLine& pointer);
  void addNoteBytes(uint64_t bytes);
  void overflow();

  const Survey& survey_;
  ImportCounts& counts_;
  FieldReader& fields_;
  TextEncoder noteEncoder_;  // its count is kept per note unit
  KeptRecords kept_;
  std::vector<bool> namedNotes_;
  NoteText noteText_;
  RecordTree tree_;
  Kind kind_ = Kind::kOther;
  uint32_t number_ = 0;  // of the record: RIN, family or note record number
  uint32_t people_ = 0, families_ = 0, noteRecords_ = 0;
  // The lines kept at each level: whether the last line there is in the tree, the
  // tags already kept under it (bits), and its tag's place in the table.
  std::array<bool, 4> inTree_{};
  std::array<uint64_t, 4> keptBelow_{};
  std::array<TagId, 4> tagAt_{};
  uint64_t eventsSeen_ = 0, eventsWithData_ = 0;  // by tag bit, in this record
  bool eventOpen_ = false, eventFirst_ = false, eventHasData_ = false;
  bool eventDated_ = false;  // its DATE has a value
  TagId eventTag_ = TagId::kOther;
  RecordTree::Mark eventMark_{};
  bool linkOpen_ = false, linkBirth_ = true;
  uint16_t linkTarget_ = 0;
  bool noteOpen_ = false;
  SeenLinks seen_;         // FAMC or CHIL links of the record
  SeenLinks seenFams_;     // FAMS links of the record
  uint32_t noteUnit_ = 0;  // the unit of the last note closed
  // The individual being read.
  std::vector<uint32_t> items_;
  uint32_t firstUnit_ = 0;
  uint64_t noteCharacters_ = 0;  // at least what his notes take
  uint64_t danglingNotes_ = 0;
  bool overCap_ = false;
  FamilyLinks family_;
};

}  // namespace gedimport
