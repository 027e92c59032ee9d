// The journaled replacement of a PAF database (see database_swap.h). A swap goes
// forward from the step its journal names; the swap of this run records its renames,
// so that a failure can undo them in reverse order.
#include "paf/database_swap.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "paf/paf_file.h"
#include "platform/ending/interrupts.h"
#include "platform/files/files.h"
#include "platform/files/positioned_file.h"

namespace paf {
namespace {

constexpr const char* kFaultHook = "PEDCHART_TEST_SWAP_FAULT";
constexpr const char* kBackupSuffix = ".ged2paf-old";
constexpr const char* kJournalFirstLine = "ged2paf database swap\n";
constexpr const char* kStepNames[] = {"backup", "install", "clean"};

enum class Step { kBackup, kInstall, kClean };

int stepsTaken = 0;  // the steps of this process's swaps, for the fault hook

// Counts a step; true (errno EIO) when the fault hook makes it fail. A hook that
// kills ends the process here.
bool faultBeforeStep() {
  ++stepsTaken;
  const char* hook = std::getenv(kFaultHook);
  if (hook == nullptr) return false;
  bool kill = std::strncmp(hook, "kill:", 5) == 0;
  bool fail = std::strncmp(hook, "fail:", 5) == 0;
  if ((!kill && !fail) || std::atoi(hook + 5) != stepsTaken) return false;
  if (kill) raise(SIGKILL);
  errno = EIO;
  return true;
}

std::string inFolder(const std::string& folder, const std::string& name) {
  return folder + "/" + name;
}

std::string databaseName(const std::string& folder, int kind, const char* suffix = "") {
  return inFolder(folder, pafFileOfKind(kind)->fileName) + suffix;
}

bool isThere(const std::string& path) {
  struct stat status;
  return lstat(path.c_str(), &status) == 0;
}

bool isRegularFile(const std::string& path) {
  struct stat status;
  return lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::string leafOf(const std::string& path) {
  return path.substr(path.rfind('/') + 1);
}

// "what NAME: error text" for the step that failed.
std::string failure(const char* what, const std::string& path) {
  return std::string(what) + " " + leafOf(path) + ": " + std::strerror(errno);
}

class Swap {
 public:
  explicit Swap(const std::string& folder) : folder_(folder) {}

  // Goes forward from the step; false with problem set when a step fails.
  bool runFrom(Step step) {
    if (step == Step::kBackup) {
      for (int kind = 0; kind < kPafFileCount; ++kind) {
        std::string name = databaseName(folder_, kind);
        if (isThere(name) && !renameStep(name, databaseName(folder_, kind, kBackupSuffix))) {
          return false;
        }
      }
      if (!writeJournal(Step::kInstall)) return false;
      step = Step::kInstall;
    }
    if (step == Step::kInstall) {
      for (int kind = 0; kind < kPafFileCount; ++kind) {
        std::string fresh = databaseName(folder_, kind, kNewFileSuffix);
        if (isThere(fresh) && !renameStep(fresh, databaseName(folder_, kind))) return false;
      }
      if (!writeJournal(Step::kClean)) return false;
    }
    return removeBackups() && removeJournal();
  }

  bool writeJournal(Step step) {
    std::string journal = inFolder(folder_, kSwapJournal);
    std::string written = journal + "-tmp";
    std::string text =
        std::string(kJournalFirstLine) + "step " + kStepNames[static_cast<int>(step)] + "\n";
    if (faultBeforeStep() || !platform::syncFolder(folder_) ||
        !platform::writeWholeFile(written, text, true)) {
      problem_ = failure("writing", written);
      return false;
    }
    if (std::rename(written.c_str(), journal.c_str()) != 0) {
      problem_ = failure("writing", journal);
      return false;
    }
    journalStep_ = step;
    if (!platform::syncFolder(folder_)) {
      problem_ = failure("syncing the folder of", journal);
      return false;
    }
    return true;
  }

  // Undoes this run's renames, newest first, and removes the journal and the new
  // files; false when something could not be undone (the journal then stays).
  bool rollBack() {
    if (journalStep_ == Step::kClean) return false;  // the new database is in place
    for (auto done = renames_.rbegin(); done != renames_.rend(); ++done) {
      if (std::rename(done->second.c_str(), done->first.c_str()) != 0) return false;
    }
    std::string journal = inFolder(folder_, kSwapJournal);
    if (journalStep_.has_value() &&
        (std::remove(journal.c_str()) != 0 || !platform::syncFolder(folder_))) {
      return false;
    }
    platform::removeRegularFile(journal + "-tmp");
    for (int kind = 0; kind < kPafFileCount; ++kind) {
      platform::removeRegularFile(databaseName(folder_, kind, kNewFileSuffix));
    }
    return true;
  }

  const std::string& problem() const { return problem_; }

 private:
  bool renameStep(const std::string& from, const std::string& to) {
    if (faultBeforeStep() || std::rename(from.c_str(), to.c_str()) != 0) {
      problem_ = failure("renaming", from);
      return false;
    }
    renames_.emplace_back(from, to);
    return true;
  }

  bool removeBackups() {
    for (int kind = 0; kind < kPafFileCount; ++kind) {
      std::string backup = databaseName(folder_, kind, kBackupSuffix);
      if (!isThere(backup)) continue;
      if (faultBeforeStep() || std::remove(backup.c_str()) != 0) {
        problem_ = failure("removing", backup);
        return false;
      }
    }
    return true;
  }

  bool removeJournal() {
    std::string journal = inFolder(folder_, kSwapJournal);
    if (faultBeforeStep() || std::remove(journal.c_str()) != 0 || !platform::syncFolder(folder_)) {
      problem_ = failure("removing", journal);
      return false;
    }
    return true;
  }

  std::string folder_;
  std::string problem_;
  std::optional<Step> journalStep_;                           // the step the journal names
  std::vector<std::pair<std::string, std::string>> renames_;  // from, to
};

// The step a journal names; false when the journal cannot be read or is damaged.
bool readJournal(const std::string& journal, Step& step) {
  platform::TextReader in;
  if (!in.openBinary(journal)) return false;
  char text[64];
  size_t length = in.readLine(text, sizeof text);
  if (std::string(text, length) != kJournalFirstLine) return false;
  length = in.readLine(text, sizeof text);
  std::string line(text, length);
  for (int named = 0; named < 3; ++named) {
    if (line == std::string("step ") + kStepNames[named] + "\n") {
      step = static_cast<Step>(named);
      return in.getChar() == EOF;
    }
  }
  return false;
}

// Empty when the files the step needs are there, else what is missing.
std::string missingForStep(const std::string& folder, Step step) {
  for (int kind = 0; kind < kPafFileCount && step != Step::kClean; ++kind) {
    std::string fresh = databaseName(folder, kind, kNewFileSuffix);
    if (isRegularFile(fresh)) continue;
    if (step == Step::kBackup) return leafOf(fresh) + " is missing";
    if (!isThere(databaseName(folder, kind))) {
      return std::string(pafFileOfKind(kind)->fileName) + " is missing";
    }
  }
  return "";
}

}  // namespace

std::string temporaryDatabaseName(const std::string& folder, int kind) {
  return databaseName(folder, kind, kNewFileSuffix);
}

SwapResult replaceDatabase(const std::string& folder, std::string& problem) {
  platform::DeferredInterrupts deferred;
  Swap swap(folder);
  if (swap.writeJournal(Step::kBackup) && swap.runFrom(Step::kBackup)) return SwapResult::kReplaced;
  problem = swap.problem();
  return swap.rollBack() ? SwapResult::kKeptOld : SwapResult::kLeftToFinish;
}

SwapRecovery finishDatabaseSwap(const std::string& folder, std::string& problem) {
  std::string journal = inFolder(folder, kSwapJournal);
  if (!isThere(journal)) return SwapRecovery::kNoSwap;
  platform::DeferredInterrupts deferred;
  Step step;
  if (!readJournal(journal, step)) {
    problem = kSwapJournal + std::string(" cannot be read or is damaged");
    return SwapRecovery::kCannotFinish;
  }
  problem = missingForStep(folder, step);
  if (!problem.empty()) return SwapRecovery::kCannotFinish;
  Swap swap(folder);
  if (swap.runFrom(step)) return SwapRecovery::kFinished;
  problem = swap.problem();
  return SwapRecovery::kCannotFinish;
}

}  // namespace paf
