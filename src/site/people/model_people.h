// The people of a family model as pedsite shows and looks them up (family_people.h),
// for a GEDCOM file read with no database: RIN k + 1 for individual k, his xref from
// the model, his name given names first and his birth and death dates as the charts
// print them, the pieces of his name apart, all through the model's reader of the
// charts (model_family_reader.h), so that they are what the database ged2paf makes of
// the same file gives. Texts are UTF-8 already. Nothing is masked: the living are only
// marked later (markLiving).
//   std::vector<Person> people = peopleOfModel(model, reader);
#pragma once

#include <vector>

#include "model/charts/model_family_reader.h"
#include "model/family_model.h"
#include "site/people/family_people.h"

namespace site {

std::vector<Person> peopleOfModel(const model::FamilyModel& model,
                                  model::ModelFamilyReader& reader);

}  // namespace site
