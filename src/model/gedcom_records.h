// The second pass of the model's reading: the lines of the file, as the importer's
// line parser gives them, gathered into one record at a time (record_tree.h) and
// read into the model when the record ends: individuals, families, sources, notes,
// media and repositories (any other record is passed over). Individual k is the
// k-th INDI record, whatever it holds; families are in file order too. At the end
// the pointers are resolved (link_resolution.h).
//   GedcomRecords records(model, decoder, survey.individuals, survey.families);
//   records.take(line); ... records.finish();
#pragma once

#include <cstdint>

#include "import/charsets/text_decoders.h"
#include "import/input/gedcom_lines.h"
#include "import/input/record_tree.h"
#include "model/family_model.h"
#include "model/records_context.h"

namespace model {

class GedcomRecords {
 public:
  // The counts of the survey make room for the records at once.
  GedcomRecords(FamilyModel& model, const gedimport::TextDecoder& decoder, uint64_t individuals,
                uint64_t families);
  void take(const gedimport::GedcomLine& line);
  // Ends the last record and resolves the pointers.
  void finish();

 private:
  void endRecord();
  // The record's xref defined as the record of that kind and index (warned when it
  // names another record already); its text, decoded.
  Text define(const gedimport::GedcomNode& record, Target kind, Index index);
  void readIndividual(const gedimport::GedcomNode& record);
  void readFamily(const gedimport::GedcomNode& record);
  void readSource(const gedimport::GedcomNode& record);
  void readNoteRecord(const gedimport::GedcomNode& record);
  void readMediaRecord(const gedimport::GedcomNode& record);
  void readRepository(const gedimport::GedcomNode& record);

  RecordsContext context_;
  gedimport::RecordTree tree_;
};

}  // namespace model
