// The temporary directory of a sort. The directory is the one the job gives, else it
// comes from TMP, tmp, TEMP or temp (the first one defined), else /tmp, else the
// current directory; the run files go
// into a private directory made in it and held by descriptor (platform/ending/run_folder.h).
//   chooseTmpDir (findTmpDir, private directory) -> removeRunDir at the end of the
//   sort, or removeRunDirAfterFailure
#include <cstdio>

#include "fsort/fsort.h"
#include "fsort/fsort_internal.h"
#include "platform/ending/run_folder.h"
#include "platform/files/tmpdir.h"

namespace fsort {
namespace {

constexpr const char* kDefaultTmpDir = "/tmp";
constexpr const char* kTmpVariables[] = {"TMP", "tmp", "TEMP", "temp"};
constexpr const char* kRunDirPrefix = "fsort";
constexpr const char* kRunFilePrefix = "S";
constexpr const char* kRunFileSuffix = ".TMP";

void reportUnreachableDir(const SortJob& job) {
  std::fprintf(stderr, "Can't access tmp directory \"%s\"\n", job.state.tmpDir.c_str());
  std::fprintf(stderr, "Tmp files normally go in %s\n", kDefaultTmpDir);
  std::fputs("or as specified by TMP or TEMP environmental variables\n", stderr);
  std::fputs("Defaulting to current directory\n", stderr);
}

// A directory of its own, so no other user can plant a file among the runs and two
// sorts at once cannot meet.
void makeRunDir(SortJob& job) {
  if (!platform::makeRunFolder(job.state.tmpDir + kRunDirPrefix, kRunFilePrefix, kRunFileSuffix,
                               job.state.runDir)) {
    std::string name = job.state.runDir;
    job.state.runDir.clear();
    failSort(job, false, "Unable to open %s\n", name.c_str());
  }
}

}  // namespace

void findTmpDir(SortJob& job, int16_t report) {
  job.state.tmpDir = kDefaultTmpDir;
  if (!job.givenTmpDir.empty()) {
    job.state.tmpDir = job.givenTmpDir;
  } else {
    for (const char* variable : kTmpVariables) {
      if (platform::environmentValue(variable, job.state.tmpDir)) break;
    }
  }
  if (!platform::pathExists(job.state.tmpDir)) {
    if (report != 0) reportUnreachableDir(job);
    job.state.tmpDir.clear();
    return;
  }
  job.state.tmpDir += "/";
}

void chooseTmpDir(SortJob& job) {
  findTmpDir(job, job.quiet == 0 ? 1 : 0);
  makeRunDir(job);
}

void removeRunDir(SortJob& job) {
  if (job.deleteTmpFiles == 0) {
    platform::leaveRunFolder();  // kept, with every run file, for a look at them
    return;
  }
  if (job.state.runDir.empty()) return;
  if (!platform::removeRunFolder()) {
    int errorNumber = platform::runtimeErrorNumber();
    std::fprintf(stderr, "Unable to delete %s\n", job.state.runDir.c_str());
    writeErrorLine(errorNumber);
  }
  job.state.runDir.clear();
}

void removeRunDirAfterFailure(SortJob& job) {
  platform::removeRunFolder();
  job.state.runDir.clear();
}

}  // namespace fsort
