// An individual's notes laid out in note records as the PAF database that ged2paf
// makes of the same file stores them: his own notes (written in place or note records
// he points to, in the order he names them; none of a note record that withholds its
// text, none at all when his record withholds his details), each line wrapped to the
// notes pages' width and kept in the database's UTF-8 (note_store.h), the blank lines
// at the end left out, laid in records as the writer lays them (paf_writer.h).
//   std::vector<NoteRecordText> records = modelNoteRecords(model, model.individuals[i]);
#pragma once

#include <vector>

#include "model/family_model.h"
#include "paf/paf_writer.h"

namespace model {

using NoteRecordText = paf::PafWriter::NoteRecordText;

std::vector<NoteRecordText> modelNoteRecords(const FamilyModel& model, const Individual& person);

}  // namespace model
