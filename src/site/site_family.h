// The family a pedsite run works on: a GEDCOM file's family model, or the database
// of a PAF folder read where it is, held open to the end of the run; its people
// (their IDs assigned and the living marked; the charts' reader is told them), their
// family relations, and the people of the first chart. For a GEDCOM file the
// people, their xrefs, the relations and the living come from the model (through its
// reader of the charts, model_family_reader.h): no database is made, and no limit of
// PAF's holds. The people of the first chart: the start person (--person) and the
// spouse shown with him (--spouse, by default his first: the first marriage of his
// chain that has a spouse). The run's current time is read here, once: the living
// are those of its year.
//   SiteFamily family = readSiteFamily(input, {charset, years, [&] { return &model; }});
//   const Person& start = startPerson(family, who); const Person* spouse = ...
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "family/family_relations.h"
#include "model/family_model.h"
#include "site/people/family_database.h"
#include "site/people/family_people.h"
#include "site/people/person_lookup.h"
#include "site/process/family_input.h"

namespace site {

struct SiteFamily {
  std::unique_ptr<OpenDatabase> database;  // of a PAF folder; none for a GEDCOM file
  std::vector<Person> people;              // in RIN order
  std::vector<const Person*> byRin;        // index RIN; nullptr where none
  family::FamilyRelations relations;
  std::vector<bool> living;  // index RIN, as privacy::findLivingPeople gives them
  PeopleSource source;
  int64_t now = 0;  // seconds since 1970 (privacy/current_year.h)
};

// How the family is read: a GEDCOM file's character set (empty: as it says); the
// span of privacy (0 for none) by which the living are marked; and, for a GEDCOM
// file, how its model is read (called once).
struct FamilyReading {
  std::string charset;
  int livingYears = 0;
  std::function<const model::FamilyModel*()> gedcomModel;
};
SiteFamily readSiteFamily(const FamilyInput& input, const FamilyReading& reading);

// True for a RIN the charts show as living (a record marked "D" among them).
inline bool isShownLiving(const SiteFamily& family, uint32_t rin) {
  return rin < family.living.size() && family.living[rin];
}

// The spouse of the first chart, or nullptr: "none", his first spouse (for an empty
// choice), or the person named, who must be married to him (words of a name that
// match one of his spouses name that one, whoever else they match).
const Person* chosenSpouse(const SiteFamily& family, const Person& start, const std::string& who);

}  // namespace site
