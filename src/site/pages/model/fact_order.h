// The order a person's facts are shown in, and his age at death. Birth, then
// christening or baptism, come first and death, then burial or cremation, last;
// between them, and within each of those groups, the dated facts by their earliest
// day (facts of the same day in file order), then the undated in file order.
//   for (uint32_t at : factOrder(person.facts)) ... person.facts[at] ...
//   std::string age = ageAtDeath(person);  "aged 70", "aged 69 or 70", or ""
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/family_model.h"

namespace site {

// Indexes into facts, in the order shown.
std::vector<uint32_t> factOrder(const model::List<model::Fact>& facts);
// From the dates of his birth and death: "aged 70" where they give one age,
// "aged 69 or 70" or "aged 60 to 70" where they allow more, empty where they give
// none (a date missing or without a year, a death before the birth).
std::string ageAtDeath(const model::Individual& person);
// The full years from one day (yyyymmdd) to another.
int yearsBetween(int32_t from, int32_t to);

}  // namespace site
