// read_charts FILE: reads a GEDCOM file into the family model, then through the
// model's reader of the charts (model/charts/model_family_reader.h) as the chart
// engine would: the reader made (its numbers), the relations and the living, then
// every person with his names both ways, dates and places, every family and every
// note piece; prints the time of each step, so that `measure read_charts FILE` gives
// the time and the peak memory of the charts' reading of a family of any size.
//   build-release/bench/measure build-release/bench/read_charts people-1000000.ged
#include <chrono>
#include <cstdio>
#include <string>

#include "model/charts/model_family_reader.h"
#include "model/gedcom_model.h"
#include "privacy/living_people.h"

namespace {

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: read_charts FILE\n");
    return 2;
  }
  auto start = std::chrono::steady_clock::now();
  model::ModelReading reading = model::readGedcomModel(argv[1], {});
  if (!reading.model) {
    std::fprintf(stderr, "read_charts: %s\n", reading.failure.c_str());
    return 1;
  }
  std::printf("%.3f s: the model\n", secondsSince(start));
  start = std::chrono::steady_clock::now();
  model::ModelFamilyReader reader(*reading.model);
  std::printf("%.3f s: the reader's numbers\n", secondsSince(start));
  start = std::chrono::steady_clock::now();
  family::FamilyRelations relations = reader.relations();
  std::vector<bool> living = privacy::findLivingPeople(relations, 1926);
  reader.setLiving(living);
  std::printf("%.3f s: the relations and the living\n", secondsSince(start));
  start = std::chrono::steady_clock::now();
  std::string text;
  size_t bytes = 0;
  for (uint32_t rin = 1; rin <= reader.highestRin(); ++rin) {
    family::Person person = reader.person(rin);
    text.clear();
    reader.appendName(text, person, family::NameOrder::kGivenFirst);
    reader.appendName(text, person, family::NameOrder::kSurnameFirst);
    reader.appendDate(text, person.birthDate);
    reader.appendPlace(text, person.birthPlace);
    reader.appendDate(text, person.deathDate);
    reader.appendPlace(text, person.deathPlace);
    bytes += text.size();
  }
  for (uint32_t number = 1; number <= reader.highestFamily(); ++number) {
    family::Family couple = reader.family(number);
    text.clear();
    reader.appendDate(text, couple.date);
    reader.appendPlace(text, couple.place);
    bytes += text.size();
  }
  for (uint32_t number = 1; number <= reader.highestNote(); ++number) {
    bytes += reader.note(number).text.size();
  }
  std::printf("%.3f s: %u people, %u families, %u note pieces read (%zu bytes)\n",
              secondsSince(start), reader.highestRin(), reader.highestFamily(),
              reader.highestNote(), bytes);
  return 0;
}
