// Fuzz target: the GEDCOM importer on arbitrary text, then a whole run on what it
// wrote. The input is the GEDCOM file, imported three times: as it is, into a
// database of UTF-8 texts (-u), and so in a set named on the command line that iconv
// reads as a stream (-c, by the input's length: Shift JIS, UTF-16 or EBCDIC). Each
// import must end with status 0 or 1; after 0 the folder holds the five PAF files,
// and a run with notes and RINs on them must complete with status 0 (a database the
// importer writes is never damaged).
#include <string>
#include <vector>

#include "driver/driver.h"
#include "fuzz_support.h"
#include "import/ged2paf.h"

namespace {

// Imports input.ged with the options into the folder and runs pedchart there.
void importAndRun(fuzzsupport::ScratchFolder& scratch, std::vector<std::string> options,
                  const std::string& folder) {
  int descriptors = fuzzsupport::openDescriptorCount();
  options.insert(options.end(), {"input.ged", folder});
  int status = gedimport::runGed2paf(options);
  fuzzsupport::expectSameDescriptors(descriptors);
  if (status != 0 && status != 1) fuzzsupport::finding("import status " + std::to_string(status));
  if (status != 0) return;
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
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::ScratchFolder& scratch = fuzzsupport::scratchFolder();
  scratch.clear();
  setenv("TMP", scratch.tmp().c_str(), 1);
  fuzzsupport::writePart("input.ged", std::string(reinterpret_cast<const char*>(data), size));
  importAndRun(scratch, {}, "db");
  importAndRun(scratch, {"-u"}, "db-utf8");
  const char* const streamSets[] = {"SHIFT_JIS", "UTF-16", "IBM037"};
  importAndRun(scratch, {"-u", "-c", streamSets[size % 3]}, "db-named");
  return 0;
}
