// Recognising the input and linking a PAF folder's files where the charts are drawn
// (see family_input.h).
#include "site/process/family_input.h"

#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "paf/database_swap.h"
#include "paf/paf_file.h"
#include "platform/files/folder_lock.h"
#include "site/failure/site_failure.h"

namespace site {
namespace {

namespace fs = std::filesystem;

std::string pafFileName(int kind) {
  return paf::pafFileOfKind(kind)->fileName;
}

void checkPafFolder(const FamilyInput& input) {
  // Held shared to the end of the run: no ged2paf or pedchart can begin to write there
  // while the database is read.
  if (platform::lockFolder(input.path, platform::FolderAccess::kRead) ==
      platform::FolderLock::kHeldByAnother) {
    fail("another run is using the folder %s; try again when it has ended", input.shown.c_str());
  }
  // A replacement that ged2paf left unfinished is finished by the next ged2paf or
  // pedchart run in that folder; the folder is never written here, so it is refused.
  struct stat journal;
  if (lstat((fs::path(input.path) / paf::kSwapJournal).c_str(), &journal) == 0) {
    fail(
        "%s holds a database that ged2paf left half replaced (%s); run ged2paf or pedchart "
        "in that folder to finish the replacement, then try again",
        input.shown.c_str(), paf::kSwapJournal);
  }
  for (int kind = 0; kind < paf::kPafFileCount; ++kind) {
    fs::path file = fs::path(input.path) / pafFileName(kind);
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
      fail(
          "%s is no PAF database: it holds no %s (a folder as INPUT holds the five files of a "
          "PAF 2.x database)",
          input.shown.c_str(), pafFileName(kind).c_str());
    }
    if (access(file.c_str(), R_OK) != 0) {
      fail("cannot read %s: %s", file.c_str(), std::strerror(errno));
    }
  }
}

bool onProc(const fs::path& path) {
  struct statfs system;
  return statfs(path.c_str(), &system) == 0 && system.f_type == PROC_SUPER_MAGIC;
}

// True when the name leads into /proc, followed step by step, link by link: what is
// there is the running process's own (/dev/stdin is /proc/self/fd/0), and a program
// that pedsite runs would find another file, or a stream that cannot be read again.
bool leadsIntoProc(const std::string& name) {
  std::vector<std::string> ahead;  // the steps still to take, the next one last
  auto push = [&ahead](const fs::path& path) {
    std::vector<std::string> steps;
    for (const fs::path& step : path.relative_path()) steps.push_back(step.string());
    ahead.insert(ahead.end(), steps.rbegin(), steps.rend());
  };
  std::error_code ec;
  fs::path at = fs::path(name).is_absolute() ? fs::path("/") : fs::current_path(ec);
  if (ec) return false;
  push(name);
  for (int links = 0; !ahead.empty();) {
    std::string step = ahead.back();
    ahead.pop_back();
    if (step.empty() || step == ".") continue;
    if (step == "..") {
      at = at.parent_path();
      continue;
    }
    fs::path next = at / step;
    struct stat entry;
    if (lstat(next.c_str(), &entry) != 0) return false;
    if (!S_ISLNK(entry.st_mode)) {
      at = next;
      if (onProc(at)) return true;
      continue;
    }
    fs::path target = fs::read_symlink(next, ec);
    if (ec || ++links > 40) return false;
    if (target.is_absolute()) at = "/";
    push(target);
  }
  return onProc(at);
}

const char* kindOfFile(const fs::file_status& status) {
  switch (status.type()) {
    case fs::file_type::fifo: return "a pipe (FIFO), not a regular file";
    case fs::file_type::character: return "a character device, not a regular file";
    case fs::file_type::block: return "a block device, not a regular file";
    case fs::file_type::socket: return "a socket, not a regular file";
    default: return "not a regular file";
  }
}

// The refusal of an INPUT that is no file named by its path.
[[noreturn]] void refuseStream(const std::string& name, const char* what) {
  fail(
      "%s is %s; INPUT is a GEDCOM file or a folder holding a PAF database, named by its "
      "path (the file is read more than once): save what it gives to a file and name that "
      "file",
      name.c_str(), what);
}

}  // namespace

FamilyInput classifyInput(const std::string& name) {
  FamilyInput input;
  input.shown = name;
  std::error_code ec;
  input.path = fs::absolute(name, ec).lexically_normal().string();
  fs::file_status status = fs::status(name, ec);
  if (!fs::exists(status)) {
    fail("%s: %s", name.c_str(), ec ? ec.message().c_str() : "No such file or directory");
  }
  if (leadsIntoProc(name)) {
    refuseStream(name, "a stream of pedsite's own, not a regular file (its name leads into /proc)");
  }
  if (fs::is_directory(status)) {
    input.kind = InputKind::kPafFolder;
    checkPafFolder(input);
  } else if (!fs::is_regular_file(status)) {
    refuseStream(name, kindOfFile(status));
  }
  return input;
}

std::vector<std::string> inputFiles(const FamilyInput& input) {
  std::vector<std::string> files = {input.shown};
  if (input.kind == InputKind::kPafFolder) {
    for (int kind = 0; kind < paf::kPafFileCount; ++kind) {
      files.push_back((fs::path(input.shown) / pafFileName(kind)).string());
    }
  }
  return files;
}

void linkPafFiles(const FamilyInput& input, const std::string& folder) {
  for (int kind = 0; kind < paf::kPafFileCount; ++kind) {
    std::string name = pafFileName(kind);
    // To where the file leads, as the check of OUTDIR found it.
    std::error_code ec;
    fs::path file = fs::canonical(fs::path(input.path) / name, ec);
    if (!ec) fs::create_symlink(file, fs::path(folder) / name, ec);
    if (ec) fail("cannot link %s/%s: %s", input.shown.c_str(), name.c_str(), ec.message().c_str());
  }
}

}  // namespace site
