// Fuzz target: the GEDCOM importer on arbitrary text, then a whole run on what it
// wrote. The input is the GEDCOM file, imported three times: as it is, into a
// database of UTF-8 texts (-u), and so in a set named on the command line that iconv
// reads as a stream (-c, by the input's length: Shift JIS, UTF-16 or EBCDIC). Each
// import must end with status 0 or 1; after 0 the folder holds the five PAF files,
// and a run with notes and RINs on them must complete with status 0 (a database the
// importer writes is never damaged). Then the family model is read from the same
// input: it must be read whenever the first import converted the file, with as many
// individuals as that database holds, and every index of the model must name an
// entry of its table.
#include <fstream>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "fuzz_support.h"
#include "import/ged2paf.h"
#include "model/gedcom_model.h"

namespace {

// Imports input.ged with the options into the folder and runs pedchart there; the
// import's status.
int importAndRun(fuzzsupport::ScratchFolder& scratch, std::vector<std::string> options,
                 const std::string& folder) {
  int descriptors = fuzzsupport::openDescriptorCount();
  options.insert(options.end(), {"input.ged", folder});
  int status = gedimport::runGed2paf(options);
  fuzzsupport::expectSameDescriptors(descriptors);
  if (status != 0 && status != 1) fuzzsupport::finding("import status " + std::to_string(status));
  if (status != 0) return status;
  std::vector<std::string> files = fuzzsupport::ScratchFolder::entries(folder);
  if (files != std::vector<std::string>{"indiv2.dat", "marr2.dat", "namadd2.dat", "name2.dat",
                                        "notes2.dat"}) {
    fuzzsupport::finding("the import did not leave exactly the five PAF files");
  }

  fuzzsupport::ScratchFolder::enter(scratch.work() + "/" + folder);
  for (const char* frame : {"ped_hdr.txt", "ped_tail.txt", "ndx_hdr.txt", "ndx_tail.txt"}) {
    fuzzsupport::writePart(frame, "");
  }
  std::vector<std::string> arguments = {"pedchart", "-n", "1", "-R", "1"};
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  int runStatus = driver::runPedchart(static_cast<int>(arguments.size()), argv.data());
  fuzzsupport::ScratchFolder::enter(scratch.work());
  fuzzsupport::expectSameDescriptors(descriptors);
  if (runStatus != 0)
    fuzzsupport::finding("a run on an imported database ended with status " +
                         std::to_string(runStatus));
  return status;
}

void expectWithin(const model::List<model::Index>& indexes, size_t size) {
  for (model::Index index : indexes) {
    if (index >= size) fuzzsupport::finding("a model index beyond its table");
  }
}

// The model of input.ged; converted: the first import wrote a database of that many
// individuals (the lines of its map of RINs to xrefs).
void readModel(bool converted, size_t individuals) {
  model::ModelReading reading = model::readGedcomModel("input.ged", {});
  if (!reading.model) {
    if (converted) fuzzsupport::finding("no model of a file ged2paf converted: " + reading.failure);
    return;
  }
  const model::FamilyModel& family = *reading.model;
  if (converted && family.individuals.size() != individuals) {
    fuzzsupport::finding("the model and the database hold different numbers of individuals");
  }
  for (const model::Individual& person : family.individuals) {
    expectWithin(person.parentFamilies, family.families.size());
    expectWithin(person.families, family.families.size());
    expectWithin(person.notes, family.notes.size());
  }
  for (const model::Family& couple : family.families) {
    expectWithin(couple.children, family.individuals.size());
    expectWithin({couple.husband == model::kNone ? 0 : couple.husband,
                  couple.wife == model::kNone ? 0 : couple.wife},
                 family.individuals.size() + 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::ScratchFolder& scratch = fuzzsupport::scratchFolder();
  scratch.clear();
  setenv("TMP", scratch.tmp().c_str(), 1);
  fuzzsupport::writePart("input.ged", std::string(reinterpret_cast<const char*>(data), size));
  bool converted = importAndRun(scratch, {"-x", "map.txt"}, "db") == 0;
  size_t individuals = 0;
  if (converted) {
    std::ifstream map("map.txt");
    for (std::string line; std::getline(map, line);) ++individuals;
  }
  importAndRun(scratch, {"-u"}, "db-utf8");
  const char* const streamSets[] = {"SHIFT_JIS", "UTF-16", "IBM037"};
  importAndRun(scratch, {"-u", "-c", streamSets[size % 3]}, "db-named");
  readModel(converted, individuals);
  return 0;
}
