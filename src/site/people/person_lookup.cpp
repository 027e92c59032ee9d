// Looking people up by RIN, xref or name (see person_lookup.h).
#include "site/people/person_lookup.h"

#include <cstdio>

#include "site/failure/site_failure.h"
#include "site/people/people_table.h"

namespace site {
namespace {

bool isRinText(const std::string& who) {
  return !who.empty() && who.find_first_not_of("0123456789") == std::string::npos;
}

bool isXrefText(const std::string& who) {
  return who.size() > 2 && who.front() == '@' && who.back() == '@';
}

const Person* personWithRin(const std::vector<Person>& people, const std::string& text) {
  if (text.size() > 5) return nullptr;
  unsigned long rin = std::stoul(text);
  for (const Person& person : people) {
    if (person.rin == rin) return &person;
  }
  return nullptr;
}

const Person* personWithXref(const std::vector<Person>& people, const std::string& xref) {
  for (const Person& person : people) {
    if (person.xref == xref) return &person;
  }
  return nullptr;
}

const Person* personWithId(const std::vector<Person>& people, const std::string& id) {
  for (const Person& person : people) {
    if (person.id == id) return &person;
  }
  return nullptr;
}

const Person& personByName(const std::string& who, const std::vector<Person>& people,
                           const PeopleSource& source, const char* option) {
  Words query = foldedWords(unicodeOfUtf8(who));
  if (query.empty()) fail("%s", personQueryProblem(who, option).c_str());
  std::vector<const Person*> found = peopleMatching(people, query);
  if (found.size() == 1) return *found[0];
  if (found.empty()) {
    fail("nobody in %s has a name that matches '%s'; 'pedsite --list %s' shows everyone",
         source.label.c_str(), who.c_str(), source.label.c_str());
  }
  warn(
      "%zu people in %s have a name that matches '%s'; give one of their %s with %s:", found.size(),
      source.label.c_str(), who.c_str(), source.hasXrefs ? "RINs or xrefs" : "RINs", option);
  printPeopleTable(stderr, found, "  ");
  throw SiteFailure();
}

}  // namespace

const Person& findPerson(const std::string& who, const std::vector<Person>& people,
                         const PeopleSource& source, const char* option) {
  const char* label = source.label.c_str();
  if (isRinText(who)) {
    if (const Person* person = personWithRin(people, who)) return *person;
    fail("%s has no individual with RIN %s; 'pedsite --list %s' shows the RINs", label, who.c_str(),
         label);
  }
  if (isXrefText(who)) {
    if (!source.hasXrefs) {
      fail(
          "%s is a PAF database, which keeps no GEDCOM xrefs; give a RIN or words of a name "
          "with %s",
          label, option);
    }
    if (const Person* person = personWithXref(people, who)) return *person;
    fail("%s has no individual %s; 'pedsite --list %s' shows the xrefs", label, who.c_str(), label);
  }
  if (const Person* person = personWithId(people, who)) return *person;
  return personByName(who, people, source, option);
}

std::string personQueryProblem(const std::string& who, const char* option) {
  if (isRinText(who) || isXrefText(who) || !foldedWords(unicodeOfUtf8(who)).empty()) return "";
  return std::string(option) + " '" + who +
         "' holds no letters or digits; give a RIN, an xref such as @I57@ or words of a name";
}

std::vector<const Person*> peopleMatching(const std::vector<Person>& people, const Words& query) {
  std::vector<const Person*> found;
  for (const Person& person : people) {
    if (matchesWords(foldedWords(unicodeOfUtf8(person.name)), query)) found.push_back(&person);
  }
  return found;
}

}  // namespace site
