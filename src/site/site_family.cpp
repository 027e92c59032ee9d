// Reading the family of a pedsite run (see site_family.h).
#include "site/site_family.h"

#include "model/charts/model_family_reader.h"
#include "paf/paf_records.h"
#include "privacy/current_year.h"
#include "privacy/living_people.h"
#include "site/failure/site_failure.h"
#include "site/people/model_people.h"
#include "site/people/people_table.h"
#include "site/people/person_ids.h"
#include "site/process/program_location.h"
#include "site/site_options.h"

namespace site {
namespace {

constexpr const char* kXrefMapName = "xrefs.txt";

// The people's names and dates as the charts print them: while pedchart draws them
// from the database ged2paf makes, cut to its pieces.
constexpr model::PieceWidth kChartPieces = model::PieceWidth::kPafPieces;

std::vector<bool> livingOf(const SiteFamily& family, int livingYears) {
  if (livingYears <= 0) return {};
  return privacy::findLivingPeople(family.relations, privacy::yearAt(family.now) - livingYears);
}

bool areMarried(const SiteFamily& family, uint32_t rin, uint32_t other) {
  for (uint32_t marriage : family.relations.marriagesOf(rin)) {
    if (family.relations.spouseIn(marriage, rin) == other) return true;
  }
  return false;
}

}  // namespace

SiteFamily readSiteFamily(const FamilyInput& input, const FamilyReading& reading) {
  SiteFamily family;
  family.now = privacy::currentSeconds();
  family.source.label = input.shown;
  bool gedcom = input.kind == InputKind::kGedcom;
  std::string map;
  if (gedcom && reading.convert) {
    map = reading.scratch->path() + "/" + kXrefMapName;
    Conversion conversion{siblingProgram("ged2paf"), reading.charset, {clockVariable(family)}};
    convertGedcom(input, conversion, reading.work, map, reading.showSummary);
  }
  family.source.hasXrefs = gedcom;
  if (!gedcom || reading.convert) {
    std::string folder = gedcom ? reading.work : input.path;
    family.database = std::make_unique<OpenDatabase>(folder, input.shown);
  }
  const model::FamilyModel* model = gedcom && reading.gedcomModel ? reading.gedcomModel() : nullptr;
  if (model != nullptr) {
    model::ModelFamilyReader reader(*model, kChartPieces);
    family.people = peopleOfModel(*model, reader);
    family.relations = reader.relations();
  } else {
    family.people = readPeople(*family.database);
    family.relations = family::readFamilyRelations();
  }
  if (family.people.empty()) fail("%s holds no individuals", input.shown.c_str());
  if (model == nullptr && family.source.hasXrefs) attachXrefs(family.people, map);
  assignIds(family.people, family.source.hasXrefs);
  family.living = livingOf(family, reading.livingYears);
  markLiving(family.people, family.living);
  if (family.database) paf::setLivingPeople(family.living);  // the readers mask them from here on
  family.byRin.assign(size_t{family.relations.highestRin()} + 1, nullptr);
  for (const Person& person : family.people) {
    if (person.rin < family.byRin.size()) family.byRin[person.rin] = &person;
  }
  return family;
}

std::pair<std::string, std::string> clockVariable(const SiteFamily& family) {
  return {privacy::kEpochVariable, std::to_string(family.now)};
}

const Person* chosenSpouse(const SiteFamily& family, const Person& start, const std::string& who) {
  if (who == kNoSpouse) return nullptr;
  if (who.empty()) {
    for (uint32_t marriage : family.relations.marriagesOf(start.rin)) {
      uint32_t spouse = family.relations.spouseIn(marriage, start.rin);
      if (spouse != 0 && spouse < family.byRin.size() && family.byRin[spouse] != nullptr) {
        return family.byRin[spouse];
      }
    }
    return nullptr;
  }
  // Words of a name are looked for among his spouses first.
  std::vector<Person> spouses;
  for (uint32_t marriage : family.relations.marriagesOf(start.rin)) {
    uint32_t rin = family.relations.spouseIn(marriage, start.rin);
    if (rin != 0 && rin < family.byRin.size() && family.byRin[rin] != nullptr) {
      spouses.push_back(*family.byRin[rin]);
    }
  }
  std::vector<const Person*> found = peopleMatching(spouses, foldedWords(unicodeOfUtf8(who)));
  if (personQueryProblem(who).empty() && who.front() != '@' &&
      who.find_first_not_of("0123456789") != std::string::npos && found.size() == 1) {
    return family.byRin[found.front()->rin];
  }
  const Person& spouse = findPerson(who, family.people, family.source, "--spouse");
  if (!areMarried(family, start.rin, spouse.rin)) {
    fail(
        "%s (RIN %u) is not married to %s (RIN %u) in %s; --spouse names one of his spouses, "
        "or 'none'",
        spouse.name.c_str(), static_cast<unsigned>(spouse.rin), start.name.c_str(),
        static_cast<unsigned>(start.rin), family.source.label.c_str());
  }
  return &spouse;
}

}  // namespace site
