// The table pedsite prints of people: a heading, then one line per person with the
// RIN, the xref ("-" where the input has none), the ID of his part of the site, the
// name, the birth and death dates and "yes" under LIVING for those the site keeps
// private, in columns as wide as their longest entry (dates right-aligned, as in the
// index of names).
//   printPeopleTable(stdout, rows, "");
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "site/people/family_people.h"

namespace site {

void printPeopleTable(std::FILE* out, const std::vector<const Person*>& rows,
                      const std::string& indent);

}  // namespace site
