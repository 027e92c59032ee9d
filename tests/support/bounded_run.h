// Runs of the built pedchart that must end by themselves: the run is given a time
// limit (a run that hangs fails the test with status 124 instead of stalling the
// suite), an optional file-size limit, and its own temporary directory; afterwards
// the folder's pages are collected and the work files must be gone.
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
};

BoundedRun runBounded(const ScratchDir& dir, const std::vector<std::string>& args,
                      const BoundedOptions& options = {});

// The five PAF file names in kind order.
extern const char* const kPafFileNames[5];

}  // namespace testsupport
