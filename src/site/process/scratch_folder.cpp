// The private scratch folder of a run (see scratch_folder.h). A claimed folder is
// made with mkdir, which only one run can do, or found there; either way it counts
// as this run's only once its lock is held and the name still leads to the folder
// locked (the run that held it may have removed it meanwhile, as it ended).
#include "site/process/scratch_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "site/failure/site_failure.h"

namespace site {
namespace {

namespace fs = std::filesystem;

// Rounds of making and taking a claimed folder before giving up: another round is
// needed only when the folder went away between the two.
constexpr int kClaimRounds = 16;

enum class FolderHold { kTaken, kHeldByAnother, kNoLocks };

FolderHold lockDescriptor(int fd) {
  int locked;
  do {
    locked = flock(fd, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked == 0) return FolderHold::kTaken;
  return errno == EWOULDBLOCK ? FolderHold::kHeldByAnother : FolderHold::kNoLocks;
}

// True when path still leads to the folder open at fd.
bool leadsTo(const std::string& path, int fd) {
  struct stat open, named;
  return fstat(fd, &open) == 0 && lstat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
         open.st_ino == named.st_ino;
}

// Puts an earlier site that a run moved aside back as OUTDIR, when nothing took its
// place (the run ended between the two renames that stand for an exchange).
void putBackSetAsideSite(const std::string& folder, const ScratchClaim& claim) {
  std::string aside = folder + "/" + kSetAsideSite;
  struct stat status;
  if (lstat(claim.outdir.c_str(), &status) == 0 || errno != ENOENT) return;
  if (lstat(aside.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return;
  if (rename(aside.c_str(), claim.outdir.c_str()) != 0) {
    fail("cannot put back the earlier site %s as %s: %s; move it back by hand", aside.c_str(),
         claim.shown.c_str(), std::strerror(errno));
  }
  warn("put back the earlier site as %s; a run that was ended had moved it aside",
       claim.shown.c_str());
}

[[noreturn]] void refuseInTheWay(const std::string& path, const char* scratchIs) {
  fail("%s is in the way: pedsite works in a folder of that name, %s; remove it", path.c_str(),
       scratchIs);
}

void removeEntries(const std::string& folder) {
  std::error_code ec;
  std::vector<fs::path> entries;
  for (fs::directory_iterator entry(folder, ec); !ec && entry != fs::directory_iterator();
       entry.increment(ec)) {
    entries.push_back(entry->path());
  }
  for (const fs::path& entry : entries) {
    if (!ec) fs::remove_all(entry, ec);
  }
  if (ec) {
    fail("cannot empty the folder %s, which an earlier run left: %s", folder.c_str(),
         ec.message().c_str());
  }
}

}  // namespace

ScratchFolder::ScratchFolder(const std::string& parent, const std::string& stem) {
  std::string pattern = (fs::path(parent) / (stem + "XXXXXX")).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (mkdtemp(name.data()) == nullptr) {
    fail("cannot make a folder in %s: %s", parent.c_str(), std::strerror(errno));
  }
  path_ = name.data();
}

ScratchFolder::ScratchFolder(const ScratchClaim& claim) : path_(claim.parent + "/" + claim.name) {
  for (int round = 0; round < kClaimRounds; ++round) {
    bool made = mkdir(path_.c_str(), 0700) == 0;
    if (!made && errno == ENAMETOOLONG) {
      fail("the name %s is too long: pedsite works beside it in a folder %s; name a shorter one",
           claim.shown.c_str(), claim.name.c_str());
    }
    if (!made && errno != EEXIST) {
      fail("cannot make a folder in %s: %s", claim.parent.c_str(), std::strerror(errno));
    }
    if (takeClaimed(claim, made)) return;
  }
  fail("cannot take the folder %s: it went away each time", path_.c_str());
}

bool ScratchFolder::takeClaimed(const ScratchClaim& claim, bool made) {
  int fd = open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) return false;
  if (fd < 0 && (errno == ENOTDIR || errno == ELOOP)) refuseInTheWay(path_, "a file or a link");
  if (fd < 0) fail("cannot open the folder %s: %s", path_.c_str(), std::strerror(errno));
  FolderHold hold = lockDescriptor(fd);
  if (hold == FolderHold::kHeldByAnother) {
    close(fd);
    fail("another pedsite run is making the site %s (it works in %s); try again when it has ended",
         claim.shown.c_str(), path_.c_str());
  }
  if (!leadsTo(path_, fd)) {
    close(fd);
    return false;
  }
  if (hold == FolderHold::kNoLocks && !made) {
    close(fd);
    fail(
        "%s was left by a pedsite run, and its file system cannot tell whether that run is still "
        "going; remove the folder when none is",
        path_.c_str());
  }
  lock_ = fd;
  if (!made) takeOverLeftFolder(claim);
  return true;
}

void ScratchFolder::takeOverLeftFolder(const ScratchClaim& claim) {
  struct stat status;
  if (fstat(lock_, &status) != 0 || status.st_uid != geteuid() ||
      (status.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
    close(lock_);
    lock_ = -1;
    refuseInTheWay(path_, "a folder that is yours and only yours to open");
  }
  putBackSetAsideSite(path_, claim);
  removeEntries(path_);
}

ScratchFolder::~ScratchFolder() {
  std::error_code ec;
  fs::remove_all(path_, ec);
  if (ec) warn("could not remove the scratch folder %s: %s", path_.c_str(), ec.message().c_str());
  if (lock_ >= 0) close(lock_);  // the lock goes with the descriptor
}

std::string ScratchFolder::make(const std::string& name) const {
  std::string folder = (fs::path(path_) / name).string();
  if (mkdir(folder.c_str(), 0777) != 0) {
    fail("cannot make the folder %s: %s", folder.c_str(), std::strerror(errno));
  }
  return folder;
}

std::string temporaryFolder() {
  const char* tmpdir = std::getenv("TMPDIR");
  return tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp";
}

}  // namespace site
