// The people of a PAF database as pedsite shows and looks them up: RIN, GEDCOM xref
// (from the map ged2paf writes with -x), name with the given names first and the
// birth and death dates, as the charts print them (the project's own readers and
// formatting; code page 437 shown as UTF-8), and the name's folded words for
// matching. Records marked "D" hold no individual and are left out, as are RINs
// past the end of "indiv2.dat" when its header counts more than it holds.
//   std::vector<Person> people = readPeople(folder, label); attachXrefs(people, map);
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "site/people/name_folding.h"

namespace site {

struct Person {
  uint16_t rin = 0;
  std::string xref;      // "@I7@"; empty when unknown
  std::string name;      // UTF-8
  size_t nameWidth = 0;  // in characters
  std::string born;
  std::string died;
  Words words;
};

// Reads the database in the folder (never writing to it); label names the input in
// messages.
std::vector<Person> readPeople(const std::string& folder, const std::string& label);
// Gives each person the xref of his RIN in the map file.
void attachXrefs(std::vector<Person>& people, const std::string& mapPath);

// The number of characters of UTF-8 text.
size_t characterCount(const std::string& utf8);

}  // namespace site
