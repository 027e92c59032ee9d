// read_model FILE [THREADS]: reads a GEDCOM file or GEDZIP package into the family
// model, as pedsite does, and nothing else; prints the time of the reading, the
// model's counts and the sizes of its records, so that `measure read_model FILE`
// gives the time and the peak memory of the model alone. THREADS: the most the first
// pass takes (default: as the reader chooses).
//   build-release/bench/measure build-release/bench/read_model people-65535.ged
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "model/gedcom_model.h"

namespace {

// A line of /proc/self/status ("VmRSS", "VmHWM") in KiB; 0 where there is none.
long statusKib(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(key + ":", 0) == 0)
      return std::strtol(line.c_str() + key.size() + 1, nullptr, 10);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: read_model FILE [THREADS]\n");
    return 2;
  }
  long before = statusKib("VmRSS");
  model::ModelReadOptions options;
  if (argc == 3) options.threads = static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10));
  auto start = std::chrono::steady_clock::now();
  model::ModelReading reading = model::readGedcomModel(argv[1], options);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!reading.model) {
    std::fprintf(stderr, "read_model: %s\n", reading.failure.c_str());
    return 1;
  }
  const model::FamilyModel& family = *reading.model;
  size_t names = 0, facts = 0, citations = 0;
  for (const model::Individual& person : family.individuals) {
    names += person.names.size();
    facts += person.facts.size();
    citations += person.citations.size();
    for (const model::Fact& fact : person.facts) citations += fact.citations.size();
  }
  for (const model::Family& couple : family.families) {
    facts += couple.facts.size();
    for (const model::Fact& fact : couple.facts) citations += fact.citations.size();
  }
  std::printf(
      "%.3f s: %zu individuals, %zu names, %zu families, %zu facts, %zu citations, "
      "%zu sources, %zu notes\n",
      seconds, family.individuals.size(), names, family.families.size(), facts, citations,
      family.sources.size(), family.notes.size());
  std::printf("resident KiB: %ld before, %ld after the reading, %ld at the most\n", before,
              statusKib("VmRSS"), statusKib("VmHWM"));
  std::printf("bytes: Fact %zu, Individual %zu, PersonName %zu, Citation %zu, Family %zu\n",
              sizeof(model::Fact), sizeof(model::Individual), sizeof(model::PersonName),
              sizeof(model::Citation), sizeof(model::Family));
  return 0;
}
