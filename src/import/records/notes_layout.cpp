// Laying every individual's notes out, then storing them in order.
#include "import/records/notes_layout.h"

#include <algorithm>
#include <vector>

namespace gedimport {
namespace {

constexpr uint32_t kNoUnit = 0xFFFFFFFFu;

// One individual's notes laid out.
struct LaidNotes {
  std::vector<paf::PafWriter::NoteRecordText> records;
  uint64_t replaced = 0;                  // characters written as "?"
  std::vector<Replacement> replacements;  // the first in each unit that has one
  bool named = false;                     // he names a unit that is stored
  bool tooLong = false;                   // more than any database holds
  bool anyLine = false;                   // a line to store
};

class NotesOf {
 public:
  explicit NotesOf(const KeptRecords& kept) : kept_(kept) {}

  void lay(size_t i, LaidNotes& laid, uint64_t& withheld) const {
    std::vector<uint32_t> list;
    units(i, list, withheld);
    uint64_t characters = 0;
    for (uint32_t unit : list) {
      characters += kept_.notes.unit(unit).characters;
      laid.replaced += kept_.notes.unit(unit).replaced;
    }
    laid.tooLong = characters > kMostNoteText;
    laid.named = !list.empty();
    if (laid.tooLong || !laid.named) return;
    for (size_t k = 0; laid.replaced != 0 && k < list.size(); ++k) {
      if (const Replacement* replacement = kept_.notes.replacementIn(list[k])) {
        laid.replacements.push_back(*replacement);
      }
    }
    laid.records = paf::PafWriter::noteRecordsOf([&](const auto& add) {
      kept_.notes.linesOf(list, [&](std::string_view line) {
        laid.anyLine = true;
        add(line);
      });
    });
  }

 private:
  // The units of the individual by his index (RIN - 1); withheld counts the
  // references to note records that withhold their text.
  void units(size_t i, std::vector<uint32_t>& units, uint64_t& withheld) const {
    const std::vector<size_t>& from = kept_.noteItemsFrom;
    size_t end = i + 1 < from.size() ? from[i + 1] : kept_.noteItems.size();
    units.clear();
    for (size_t k = from[i]; k < end; ++k) {
      uint32_t unit = unitOf(kept_.noteItems[k], withheld);
      if (unit != kNoUnit) units.push_back(unit);
    }
  }

  // The unit of a note item; kNoUnit for a note record that withholds its text
  // (counted) or that was not kept.
  uint32_t unitOf(uint32_t item, uint64_t& withheld) const {
    if (item & kInlineNote) return item & ~kInlineNote;
    const uint32_t* unit = kept_.unitOfRecord(item);
    if (unit == nullptr) return kNoUnit;
    if (kept_.notes.unit(*unit).withheld) {
      ++withheld;
      return kNoUnit;
    }
    return *unit;
  }

  const KeptRecords& kept_;
};

}  // namespace

std::string storeNotes(KeptRecords& kept, paf::PafWriter& writer, ImportCounts& counts) {
  const std::string refusal = "the notes need more than 65,535 note records";
  if (kept.notesOverflow) return refusal;
  NotesOf notes(kept);
  size_t people = kept.noteItemsFrom.size();
  std::vector<LaidNotes> laid(people);
  for (size_t i = 0; i < people; ++i) notes.lay(i, laid[i], counts.withheldNotes);
  kept.notes = NoteStore();  // all laid out
  size_t records = 0;
  for (const LaidNotes& his : laid) records += his.records.size();
  writer.reserveNotes(records);
  for (size_t i = 0; i < people; ++i) {
    LaidNotes& his = laid[i];
    if (his.tooLong) return refusal;
    if (!his.named) continue;  // no notes
    auto rin = static_cast<uint16_t>(i + 1);
    writer.setNoteRecords(rin, his.records);
    std::vector<paf::PafWriter::NoteRecordText>().swap(his.records);
    bool stored = writer.individual(rin).firstNote != 0;
    if (his.anyLine && !stored) return refusal;
    if (!stored) continue;
    ++counts.peopleWithNotes;
    counts.replacedCharacters += his.replaced;
    for (const Replacement& replacement : his.replacements) counts.replacements.add(replacement);
  }
  return "";
}

}  // namespace gedimport
