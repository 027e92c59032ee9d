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
//   ModelView view = viewOfModel(model, family, drawings, prefix, notes);
#pragma once

#include <string>

#include "model/family_model.h"
#include "site/pages/model/model_view.h"
#include "site/process/family_input.h"
#include "site/site_family.h"

namespace site {

model::FamilyModel readSiteModel(const FamilyInput& input, SiteFamily& family,
                                 const std::string& charset);
// The other names of each person (his names after the first, and the translations of
// the first), joined by blanks, index RIN; empty for the living.
std::vector<std::string> otherNamesOf(const model::FamilyModel& model, const SiteFamily& family);
ModelView viewOfModel(const model::FamilyModel& model, const SiteFamily& family,
                      const ChartDrawings* drawings, const std::string& chartPrefix, bool notes);

}  // namespace site
