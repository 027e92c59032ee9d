// The family a pedsite run works on: the database of INPUT (a GEDCOM file converted
// into the work folder with its xref map, or a PAF folder read where it is), held
// open to the end of the run, with its people (their IDs assigned and the living
// marked, and masked from then on by the record readers, as for the charts), their
// family relations, and the people of the first chart. For a GEDCOM file whose
// family model the run reads, the people, their xrefs, the relations and the living
// come from the model (through its reader of the charts, model_family_reader.h, as
// the database gives them), and with --list the file is not converted at all (no
// database then, and no limit of PAF's). The people of the first chart: the start
// person (--person) and the spouse shown with him (--spouse, by default his first:
// the first marriage of his chain that has a spouse). The run's current time is read
// here, once, before ged2paf runs: the living are those of its year, and every
// program pedsite runs is given it (SOURCE_DATE_EPOCH).
//   SiteFamily family = readSiteFamily(input, {&scratch, work, charset, showSummary, years});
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
#include "site/process/scratch_folder.h"

namespace site {

struct SiteFamily {
  std::unique_ptr<OpenDatabase> database;  // none for a GEDCOM file not converted
  std::vector<Person> people;              // in RIN order
  std::vector<const Person*> byRin;        // index RIN; nullptr where none
  family::FamilyRelations relations;
  std::vector<bool> living;  // index RIN, as privacy::findLivingPeople gives them
  PeopleSource source;
  int64_t now = 0;  // seconds since 1970 (privacy/current_year.h)
};

// How the family is read: for a GEDCOM file, the scratch and work folders and its
// character set (empty: as it says); the span of privacy (0 for none) by which the
// living are marked.
struct FamilyReading {
  const ScratchFolder* scratch = nullptr;
  std::string work;
  std::string charset;
  bool showSummary = false;
  int livingYears = 0;
  bool convert = true;  // a GEDCOM file is converted into the work folder (for the charts)
  // The model of a GEDCOM file, read once it is converted (nullptr: none is read,
  // and the people come from the database).
  std::function<const model::FamilyModel*()> gedcomModel;
};
SiteFamily readSiteFamily(const FamilyInput& input, const FamilyReading& reading);

// True for a RIN the charts show as living (a record marked "D" among them).
inline bool isShownLiving(const SiteFamily& family, uint32_t rin) {
  return rin < family.living.size() && family.living[rin];
}

// The variable that gives a program pedsite runs the run's current time.
std::pair<std::string, std::string> clockVariable(const SiteFamily& family);

// The spouse of the first chart, or nullptr: "none", his first spouse (for an empty
// choice), or the person named, who must be married to him (words of a name that
// match one of his spouses name that one, whoever else they match).
const Person* chosenSpouse(const SiteFamily& family, const Person& start, const std::string& who);

}  // namespace site
