// The family model of a pedsite run: read from the GEDCOM file or GEDZIP package
// itself (gedcom_model.h), the family then made from it (site_family.h), or from the
// open PAF database of a PAF folder (paf_model.h), which then names the same people
// (individual k is RIN k + 1): a model whose count of individuals differs from the
// database's is a failure that says so. Each person of the database takes his first name in full
// from the model (given names, surname, suffix as title), for the index of everyone
// and the lookups; the view the pages are made from (model_view.h) takes the IDs
// and the living of the database's people, by RIN, so that the charts and the pages
// always agree on who is kept private.
//   model::FamilyModel model = readGedcomFileModel(input, charset, true);
//   family = readSiteFamily(...);  joinSiteModel(input, model, family);
//   or, for a PAF folder: model::FamilyModel model = readSiteModel(input, family, charset);
//   ModelView view = viewOfModel(model, family, drawings, prefix, notes);
#pragma once

#include <string>

#include "model/family_model.h"
#include "model/gedcom_model.h"
#include "site/pages/model/model_view.h"
#include "site/process/family_input.h"
#include "site/site_family.h"

namespace site {

// Before a GEDCOM file is read: a GED2PAF_THREADS that ged2paf would refuse is
// refused in its words.
void refuseBadReadingThreads();

model::FamilyModel readSiteModel(const FamilyInput& input, SiteFamily& family,
                                 const std::string& charset);
// Its two steps: a GEDCOM file's model read, and the model joined to the family (the
// count checked, the full names taken).
// With tell, a line says the file is read and its counts follow (individuals,
// families, sources, note records, malformed lines skipped), then on the
// error stream the choice of character set where it overruled the file (and, with
// no --charset, that the option names another), and the
// warnings of the reading ("pedsite: FILE: ...").
model::FamilyModel readGedcomFileModel(const FamilyInput& input, const std::string& charset,
                                       bool tell = false);
void sayWhatWasRead(const FamilyInput& input, const model::ModelReading& reading,
                    const std::string& charset);
void joinSiteModel(const FamilyInput& input, const model::FamilyModel& model, SiteFamily& family);
// The other names of each person (his names after the first, and the translations of
// the first), joined by blanks, index RIN; empty for the living.
std::vector<std::string> otherNamesOf(const model::FamilyModel& model, const SiteFamily& family);
ModelView viewOfModel(const model::FamilyModel& model, const SiteFamily& family,
                      const ChartDrawings* drawings, const std::string& chartPrefix, bool notes);

}  // namespace site
