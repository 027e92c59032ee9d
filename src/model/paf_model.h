// The family model (family_model.h) of an open PAF database: what the database
// holds, read through the project's record readers (paf_records.h), which read the
// files the caller opened (the readers' masking of the living applies). Individual
// k is RIN k + 1; a record that holds no individual (sex 'D') stays in its place,
// marked deleted, with nothing else. Names are the pieces the database keeps (given
// names, surname, title as the name's suffix); the facts are birth and death as
// PAF keeps them (the database does not tell a christening's date from a birth's),
// marriages with their date and place, children and notes. A death stored with the
// place "Deceased" alone (a death without date or place) is a death without either.
//   FamilyModel model = readPafModel(lastRin, folder);
#pragma once

#include <cstdint>
#include <string>

#include "model/family_model.h"

namespace model {

// Reads RINs 1 to lastRin from the open database; folder is its origin.
FamilyModel readPafModel(uint16_t lastRin, const std::string& folder);

}  // namespace model
