// Time-limited runs of pedchart with their pages and left-over files (see
// bounded_run.h).
#include "support/bounded_run.h"

#include <unistd.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace testsupport {

const char* const kPafFileNames[5] = {"name2.dat", "indiv2.dat", "marr2.dat", "notes2.dat",
                                      "namadd2.dat"};

namespace {

bool endsWith(const std::string& name, const std::string& end) {
  return name.size() >= end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
}

constexpr const char* kSetpriv = "/usr/bin/setpriv";

}  // namespace

bool canRunUnprivileged() {
  return geteuid() == 0 && fs::exists(kSetpriv);
}

BoundedRun runBounded(const ScratchDir& dir, const std::vector<std::string>& args,
                      const BoundedOptions& options) {
  ScratchDir tmp;
  RunSpec command;
  command.program = "/usr/bin/timeout";
  command.args = {std::to_string(options.seconds)};
  if (options.unprivileged && canRunUnprivileged()) {
    command.args.insert(command.args.end(),
                        {kSetpriv, "--reuid=65534", "--regid=65534", "--clear-groups"});
    fs::permissions(tmp.path(), fs::perms::all, fs::perm_options::add);
  }
  command.args.push_back(PEDCHART_BIN);
  command.args.insert(command.args.end(), args.begin(), args.end());
  command.workDir = dir.path();
  command.setEnv = {{"TMP", tmp.path()}};
  for (const auto& [name, value] : options.env) command.setEnv[name] = value;
  command.unsetEnv = {"tmp", "TEMP", "temp"};
  command.fileSizeLimit = options.fileSizeLimit;

  BoundedRun run;
  run.result = runProgram(command);
  for (const std::string& name : dir.list()) {
    if (endsWith(name, ".html") && fs::is_regular_file(fs::symlink_status(dir.file(name)))) {
      run.pages[name] = dir.read(name);
    }
    if (endsWith(name, ".$$$") || endsWith(name, ".TMP")) run.leftOver.push_back(name);
  }
  for (const std::string& name : tmp.list()) run.leftOver.push_back("TMP/" + name);
  return run;
}

}  // namespace testsupport
