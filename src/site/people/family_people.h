// The people of a PAF database as pedsite shows and looks them up: RIN, GEDCOM xref
// (from the map ged2paf writes with -x), the ID of his part of the site
// (person_ids.h), his name with the given names first and the birth and death dates
// as the charts print them, the pieces of his name apart (for the index and the
// person pages), and whether he counts as living. Records marked "D" hold no
// individual and are left out. Stored text (code page 437 or UTF-8, as the database
// says) becomes UTF-8 here, in utf8OfStored (format::storedAsUtf8) and nowhere else in
// pedsite. Nothing is masked: the living are only
// marked, for the pages to show as the charts do (shownName).
//   OpenDatabase database(folder, label); std::vector<Person> people = readPeople(database);
//   attachXrefs(people, map); ... markLiving(people, living);
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "paf/paf_records.h"
#include "site/people/family_database.h"

namespace site {

struct Person {
  uint32_t rin = 0;
  std::string xref;     // "@I7@"; empty when unknown
  std::string id;       // of his part of the site
  std::string name;     // UTF-8, as the charts print it ("????" for no surname)
  std::string given;    // UTF-8: the given names, one blank between them
  std::string surname;  // empty when none
  std::string title;
  paf::PafDate birth;  // as stored: formatDate prints them as the charts do
  paf::PafDate death;
  bool living = false;
};

// The name as a living person's shows on the pages: his given names "Living", no
// title, the rest as it is (as the record readers mask him for the charts).
struct ShownName {
  std::string_view given;  // into the Person
  std::string_view surname;
  std::string_view title;
};
ShownName shownName(const Person& person);
// Given names, surname and title of a shown name joined by blanks; "????" stands for a
// missing surname only where the name has nothing else.
std::string fullName(const ShownName& name);

// Reads the individuals of the open database.
std::vector<Person> readPeople(const OpenDatabase& database);
// Gives each person the xref of his RIN in the map file.
void attachXrefs(std::vector<Person>& people, const std::string& mapPath);
// Marks the living (index RIN, as privacy::findLivingPeople gives them).
void markLiving(std::vector<Person>& people, const std::vector<bool>& living);

// Database text as UTF-8.
std::string utf8OfStored(std::string_view stored);

}  // namespace site
