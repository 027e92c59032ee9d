// Running pedsite and comparing its sites (see site_support.h).
#include "support/site_support.h"

#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "support/bounded_run.h"

namespace fs = std::filesystem;

namespace testsupport {

const char* const kFixedEpoch = "1798761600";
const char* const kExampleYoungest = "101";

const WholeTexts kExampleWholeNames = {
    {"Cl\xC3\xA9mence Adelheid Sophia Theodora W Ashdown",
     "Cl\xC3\xA9mence Adelheid Sophia Theodora Wilhelmina Ashdown"},
    {"Cl\xC3\xA9mence Adelheid Sophia Theodora W</A>",
     "Cl\xC3\xA9mence Adelheid Sophia Theodora Wi</A>"},
};

void withWholeTexts(std::map<std::string, std::string>& pages, const WholeTexts& whole) {
  for (auto& [name, page] : pages) {
    for (const auto& [cut, drawn] : whole) {
      for (size_t at = page.find(cut); at != std::string::npos; at = page.find(cut, at)) {
        page.replace(at, cut.size(), drawn);
        at += drawn.size();
      }
    }
  }
}

std::string exampleGedcom() {
  return std::string(EXAMPLES_DIR) + "/family.ged";
}

#ifdef PEDSITE_BIN
RunResult runPedsite(const std::string& workDir, const std::vector<std::string>& args,
                     const SiteRun& how) {
  std::string pedsite = how.program.empty() ? PEDSITE_BIN : how.program;
  RunSpec command;
  if (how.unprivileged && canRunUnprivileged()) {
    command.program = "/usr/bin/setpriv";
    command.args = {"--reuid=65534", "--regid=65534", "--clear-groups", pedsite};
  } else {
    command.program = pedsite;
    command.argv0 = "pedsite";
  }
  command.args.insert(command.args.end(), args.begin(), args.end());
  command.workDir = workDir;
  command.setEnv = {{"SOURCE_DATE_EPOCH", kFixedEpoch}};
  for (const auto& [name, value] : how.env) command.setEnv[name] = value;
  command.fileSizeLimit = how.fileSizeLimit;
  return runProgram(command);
}
#endif

std::map<std::string, std::string> snapshot(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    std::string name = fs::relative(entry.path(), folder).generic_string();
    if (entry.is_directory()) {
      files[name + "/"] = "";
    } else {
      files[name] = readFile(entry.path().string());
    }
  }
  return files;
}

#ifdef GED2PAF_BIN
void convertGedcom(const std::string& gedcom, const std::string& folder, bool utf8) {
  RunSpec convert;
  convert.program = GED2PAF_BIN;
  convert.args = {gedcom, folder};
  if (utf8) convert.args.insert(convert.args.begin(), "-u");
  if (runProgram(convert).status != 0) throw std::runtime_error("ged2paf failed on " + gedcom);
}

std::map<std::string, std::string> pagesByHand(const std::string& gedcom,
                                               const std::vector<std::string>& pedchartArgs,
                                               bool utf8) {
  ScratchDir dir;
  convertGedcom(gedcom, dir.path(), utf8);
  dir.copyExampleFrames();
  RunResult run = runPedchart(dir.path(), pedchartArgs, {{"SOURCE_DATE_EPOCH", kFixedEpoch}});
  if (run.status != 0) throw std::runtime_error("pedchart failed: " + run.err);
  std::map<std::string, std::string> pages;
  for (const auto& [name, bytes] : snapshot(dir.path())) {
    if (name.size() > 5 && name.compare(name.size() - 5, 5, ".html") == 0) pages[name] = bytes;
  }
  return pages;
}
#endif

}  // namespace testsupport
