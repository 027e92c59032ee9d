// Laying an individual's notes of the model out in note records (see model_notes.h),
// through the importer's own store of note lines.
#include "model/charts/model_notes.h"

#include <algorithm>

#include "import/charsets/text_encoder.h"
#include "import/charsets/utf8.h"
#include "import/fields/note_store.h"

namespace model {

// Reads the individual's notes in his own order into one NoteStore, each as a unit of lines, then
// replays the units into PafWriter's record layout. The blanks and line ends held apart in
// noteEnds are put back first, so blank lines around a text count as lines. A withheld individual,
// or one without notes, gives no records.
std::vector<NoteRecordText> modelNoteRecords(const FamilyModel& model, const Individual& person) {
  if (person.withheld || person.notes.empty()) return {};
  gedimport::NoteStore store;
  gedimport::TextEncoder encoder(gedimport::TextForm::kUtf8, paf::TextForm::kUtf8);
  gedimport::NoteLineStarts starts;
  std::vector<uint32_t> units;
  for (Index index : person.notes) {
    const Note& note = model.notes[index];
    // Only a note record, which has an xref, is left out as withheld; a note written in place goes
    // with its owner.
    if (!note.xref.empty() && note.withheld) continue;
    gedimport::NoteUnit unit;
    unit.begin = unit.end = store.bytesSize();
    // The binary search relies on noteEnds being in ascending note order.
    auto ends = std::lower_bound(
        model.noteEnds.begin(), model.noteEnds.end(), index,
        [](const FamilyModel::NoteEnds& kept, Index note) { return kept.note < note; });
    bool hasEnds = ends != model.noteEnds.end() && ends->note == index;
    std::string whole(hasEnds ? std::string_view(ends->leading) : std::string_view());
    whole += std::string_view(note.text);
    if (hasEnds) whole += std::string_view(ends->trailing);
    std::string_view text = whole;
    for (size_t start = 0;;) {
      // The last line has no line end, so npos becomes the text's size; an empty text still gives
      // one empty line.
      size_t end = std::min(text.find('\n', start), text.size());
      std::string_view line = text.substr(start, end - start);
      store.addLine(line, gedimport::isPrintableAscii(line), gedimport::TextForm::kUtf8, encoder,
                    unit, starts);
      if (end == text.size()) break;
      start = end + 1;
    }
    units.push_back(store.keep(unit));
  }
  return paf::PafWriter::noteRecordsOf(
      [&](const auto& add) { store.linesOf(units, [&](std::string_view line) { add(line); }); });
}

}  // namespace model
