// Runs of the built pedchart that must end by themselves: the run is given a time
// limit (a run that hangs fails the test with status 124 instead of stalling the
// suite), an optional file-size limit, its own temporary directory, and on request
// an unprivileged user; afterwards the folder's pages and left-over work files are
// collected.
//   BoundedRun run = runBounded(dir, {"-r", "1"});  run.result.status, run.pages
#pragma once

#include <map>
#include <string>
#include <vector>

#include "support/e2e.h"

namespace testsupport {

struct BoundedRun {
  RunResult result;
  std::map<std::string, std::string> pages;  // every "*.html" of the folder by name
  std::vector<std::string> leftOver;         // work files and run files still there
};

struct BoundedOptions {
  std::map<std::string, std::string> env;  // TMP defaults to a fresh folder
  long fileSizeLimit = -1;
  int seconds = 60;
  // Run as the unprivileged user "nobody" (when this process is root), so that
  // permissions hold; TMP is opened to everyone, the folder is left as the test set it.
  bool unprivileged = false;
};

// True when runs can be made as another user: this process is root and the host
// has setpriv.
bool canRunUnprivileged();

BoundedRun runBounded(const ScratchDir& dir, const std::vector<std::string>& args,
                      const BoundedOptions& options = {});

// The five PAF file names in kind order.
extern const char* const kPafFileNames[5];

}  // namespace testsupport
