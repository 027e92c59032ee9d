// The order of the index of everyone, the order a reader expects: people with a
// surname first, by surname, then given names, their letters compared without
// accents and case (folded as pedsite matches names: ä as a, ø as o, ß as ss), ties
// broken by the text with its accents (surname, given names, title), then by birth
// year (the undated after the dated), then by RIN; then the people without a surname
// in the same order of their given names.
//   std::vector<IndexEntry> entries = ...; sortIndex(entries);
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "paf/paf_records.h"
#include "site/people/family_people.h"

namespace site {

struct IndexEntry {
  const Person* person = nullptr;
  ShownName name;          // as the pages show it
  std::string surnameKey;  // folded; empty for no surname (or one of no letters)
  std::string givenKey;
  paf::PafDate birth;  // as the pages show them: none for the living
  paf::PafDate death;
};

// The entry of a person; birth and death as the record holds them (left out here for
// the living).
IndexEntry indexEntryOf(const Person& person, const paf::PafDate& birth, const paf::PafDate& death);
void sortIndex(std::vector<IndexEntry>& entries);
// The year of a date as the index shows it, with a short word for its qualifier
// ("1850", "abt 1850"); empty without a year.
std::string indexYear(const paf::PafDate& date);

}  // namespace site
