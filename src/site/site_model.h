// The family model of a pedsite run, beside its database: read from the GEDCOM file
// or GEDZIP package itself (gedcom_model.h), or from the open PAF database
// (paf_model.h). The model and the database name the same people (individual k is
// RIN k + 1): a model whose count of individuals differs from the database's is a
// failure that says so. Each person of the database takes his first name in full
// from the model (given names, surname, suffix as title), for the index of everyone
// and the lookups; the view the pages are made from (model_view.h) takes the IDs
// and the living of the database's people, by RIN, so that the charts and the pages
// always agree on who is kept private.
//   model::FamilyModel model = readSiteModel(input, family, charset);
//   or, a GEDCOM file's model read while its database is made:
//   ModelOnTheWay early = readModelMeanwhile(input, charset);  family = ...;
//   model::FamilyModel model = readSiteModel(input, family, charset, &early);
//   or the file's model read first, the family made from it (site_family.h), then
//   joinSiteModel(input, model, family);
//   ModelView view = viewOfModel(model, family, drawings, prefix, notes);
#pragma once

#include <atomic>
#include <future>
#include <memory>
#include <string>

#include "model/family_model.h"
#include "model/gedcom_model.h"
#include "site/pages/model/model_view.h"
#include "site/process/family_input.h"
#include "site/site_family.h"

namespace site {

// A GEDCOM file's model, read on a thread of its own; nothing of it is printed or
// fails before readSiteModel takes it. Invalid for a PAF folder, which is read from
// its open database.
// Left without being taken (the run failed meanwhile), it stops the reading and
// waits for its thread.
class ModelOnTheWay {
 public:
  ModelOnTheWay() = default;
  ModelOnTheWay(ModelOnTheWay&&) = default;
  ModelOnTheWay& operator=(ModelOnTheWay&&) = default;
  ~ModelOnTheWay();

  bool valid() const { return reading_.valid(); }
  model::ModelReading take() { return reading_.get(); }

 private:
  friend ModelOnTheWay readModelMeanwhile(const FamilyInput& input, const std::string& charset);
  std::unique_ptr<std::atomic<bool>> stop_;
  std::future<model::ModelReading> reading_;
};
ModelOnTheWay readModelMeanwhile(const FamilyInput& input, const std::string& charset);

// For a reading of the file with no ged2paf run before it: a GED2PAF_THREADS that
// ged2paf would refuse is refused in its words.
void refuseBadReadingThreads();

model::FamilyModel readSiteModel(const FamilyInput& input, SiteFamily& family,
                                 const std::string& charset, ModelOnTheWay* early = nullptr);
// Its two steps: a GEDCOM file's model read (or taken from the reading under way),
// and the model joined to the family (the count checked, the full names taken).
model::FamilyModel readGedcomFileModel(const FamilyInput& input, const std::string& charset,
                                       ModelOnTheWay* early = nullptr);
void joinSiteModel(const FamilyInput& input, const model::FamilyModel& model, SiteFamily& family);
// The other names of each person (his names after the first, and the translations of
// the first), joined by blanks, index RIN; empty for the living.
std::vector<std::string> otherNamesOf(const model::FamilyModel& model, const SiteFamily& family);
ModelView viewOfModel(const model::FamilyModel& model, const SiteFamily& family,
                      const ChartDrawings* drawings, const std::string& chartPrefix, bool notes);

}  // namespace site
