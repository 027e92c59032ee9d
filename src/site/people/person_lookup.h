// Finding people in the input: --person WHO names the person of the first chart (and --spouse his
// spouse) by RIN (digits only), by GEDCOM xref ("@I57@", as the file writes it), by the ID of his
// page that --list prints ("I57", person_ids.h) or by words of his name (name_folding.h); --list's
// words pick the people it prints. A name that matches several people lists them and fails; one
// that matches nobody, a RIN or xref that names nobody, fail with a message that says how to find
// the right one.
//   const Person& start = findPerson(who, people, input);
//   std::vector<const Person*> rows = peopleMatching(people, words);
#pragma once

#include <string>
#include <vector>

#include "site/people/family_people.h"
#include "site/people/name_folding.h"

namespace site {

struct PeopleSource {
  std::string label;  // the input as the user named it
  bool hasXrefs = false;
};

// option names the option in messages ("--person").
const Person& findPerson(const std::string& who, const std::vector<Person>& people,
                         const PeopleSource& source, const char* option = "--person");
// What makes WHO unusable before the people are read (no RIN, no xref, and no letter
// or digit to look for), or empty when it can be looked for; option names the option.
std::string personQueryProblem(const std::string& who, const char* option = "--person");
std::vector<const Person*> peopleMatching(const std::vector<Person>& people, const Words& query);

}  // namespace site
