// Reading the people of a family model (see model_people.h).
#include "site/people/model_people.h"

namespace site {

// Builds the same Person values from a family model, taking names, dates and sex from its chart
// reader by RIN. Living marks are left unset.
std::vector<Person> peopleOfModel(const model::FamilyModel& model,
                                  model::ModelFamilyReader& reader) {
  std::vector<Person> people;
  people.reserve(model.individuals.size());
  for (uint32_t rin = 1; rin <= reader.highestRin(); ++rin) {
    family::Person read = reader.person(rin);
    if (read.sex == 'D') continue;
    Person person;
    person.rin = rin;
    // RINs begin at 1 and the vector at 0, so RIN 1 takes individuals[0]; highestRin() must not
    // exceed the number of individuals.
    person.xref = std::string_view(model.individuals[rin - 1].xref);
    reader.appendName(person.name, read, family::NameOrder::kGivenFirst);
    model::ChartName name = reader.chartName(rin);
    for (const std::string& given : name.given) {
      // Skipping empty entries keeps double blanks out.
      if (given.empty()) continue;
      if (!person.given.empty()) person.given += ' ';
      person.given += given;
    }
    person.surname = name.surname;
    person.title = name.title;
    person.birth = reader.birth(rin).date;
    person.death = reader.death(rin).date;
    people.push_back(std::move(person));
  }
  return people;
}

}  // namespace site
