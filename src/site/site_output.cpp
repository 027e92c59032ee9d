// Checking OUTDIR and putting the site in place (see site_output.h).
#include "site/site_output.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <utility>

#include "site/failure/site_failure.h"

namespace site {
namespace {

namespace fs = std::filesystem;

fs::path absoluteFolderPath(const std::string& name) {
  std::error_code ec;
  fs::path path = fs::absolute(name, ec).lexically_normal();
  if (ec)
    fail("cannot make the site in %s: %s; name another folder", name.c_str(), ec.message().c_str());
  if (!path.has_filename()) path = path.parent_path();
  return path;
}

bool holdsIndexPage(const fs::path& folder) {
  std::error_code ec;
  for (fs::directory_iterator entry(folder, ec); !ec && entry != fs::directory_iterator();
       entry.increment(ec)) {
    std::string name = entry->path().filename().string();
    if (name.size() > 9 && name.compare(name.size() - 9, 9, "_ndx.html") == 0 &&
        entry->is_regular_file(ec)) {
      return true;
    }
  }
  return false;
}

// True when the folder is not on the mount of its parent (a mount point, or a file
// system of its own): a folder cannot be renamed into its place there.
bool isMountPoint(const std::string& folder, const std::string& parent) {
  struct statx inner, outer;
  if (statx(AT_FDCWD, folder.c_str(), 0, STATX_MNT_ID, &inner) != 0 ||
      statx(AT_FDCWD, parent.c_str(), 0, STATX_MNT_ID, &outer) != 0) {
    return false;
  }
  if (inner.stx_dev_major != outer.stx_dev_major || inner.stx_dev_minor != outer.stx_dev_minor) {
    return true;
  }
  return (inner.stx_mask & outer.stx_mask & STATX_MNT_ID) != 0 &&
         inner.stx_mnt_id != outer.stx_mnt_id;
}

void refuseMountPoint(const OutputPlan& plan) {
  std::string shown = plan.shown;
  while (shown.size() > 1 && shown.back() == '/') shown.pop_back();
  fail(
      "%s is a mount point; pedsite puts a site in place by renaming the finished folder to "
      "its name, which cannot be done to a mount point: name a folder inside it, such as %s/site",
      plan.shown.c_str(), shown.c_str());
}

// A file the run reads that lies in a folder it must not remove, as named and as
// followed to where it leads.
struct HeldFile {
  std::string shown;
  std::string real;
};

using FolderId = std::pair<dev_t, ino_t>;

// Every folder below the folder and the folder itself, as device and inode: a folder
// bound elsewhere, or one mounted here, is the same folder by any path.
std::set<FolderId> foldersOf(const std::string& folder) {
  std::set<FolderId> folders;
  struct stat entry;
  if (lstat(folder.c_str(), &entry) != 0) return folders;
  folders.insert({entry.st_dev, entry.st_ino});
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied,
                                           ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    // The kind the folder's listing gave: only the folders are looked at again.
    std::error_code unknown;
    if (it->symlink_status(unknown).type() != fs::file_type::directory) continue;
    if (lstat(it->path().c_str(), &entry) == 0 && S_ISDIR(entry.st_mode)) {
      folders.insert({entry.st_dev, entry.st_ino});
    }
  }
  return folders;
}

// True when the real path is one of the folders or lies inside one: the path itself
// or a folder on its way up is one of them.
bool liesWithin(const fs::path& real, const std::set<FolderId>& folders) {
  for (fs::path at = real;; at = at.parent_path()) {
    struct stat step;
    if (stat(at.c_str(), &step) == 0 && folders.count({step.st_dev, step.st_ino}) != 0) {
      return true;
    }
    if (!at.has_relative_path()) return false;
  }
}

// The first of the files read that lies in the folder, if one does.
std::optional<HeldFile> heldIn(const std::string& folder, const std::vector<std::string>& reads) {
  std::set<FolderId> folders = foldersOf(folder);
  if (folders.empty()) return std::nullopt;
  for (const std::string& name : reads) {
    std::error_code ec;
    fs::path real = fs::canonical(name, ec);
    if (!ec && liesWithin(real, folders)) return HeldFile{name, real.string()};
  }
  return std::nullopt;
}

// "PATH", or "PATH (where NAME leads)" when the name reaches it through a link.
std::string heldText(const HeldFile& held) {
  std::error_code ec;
  if (fs::absolute(held.shown, ec).lexically_normal() == fs::path(held.real)) return held.real;
  return held.real + " (where " + held.shown + " leads)";
}

// A scratch folder left by a run that has gone is emptied by the next run, and every
// scratch folder is removed at the end: nothing the run reads may lie there.
void refuseReadsInScratch(const OutputPlan& plan, const std::vector<std::string>& reads) {
  ScratchClaim claim = scratchBeside(plan);
  std::string scratch = claim.parent + "/" + claim.name;
  struct stat entry;
  if (lstat(scratch.c_str(), &entry) != 0 || !S_ISDIR(entry.st_mode)) return;
  if (std::optional<HeldFile> held = heldIn(scratch, reads)) {
    fail(
        "%s holds %s, which the run would remove: pedsite works in a folder of that name "
        "beside %s and empties it; move the file out of it",
        scratch.c_str(), heldText(*held).c_str(), plan.shown.c_str());
  }
}

void checkExistingFolder(OutputPlan& plan, bool force, const std::vector<std::string>& reads) {
  const char* shown = plan.shown.c_str();
  if (access(plan.path.c_str(), W_OK) != 0) {
    fail("%s is not writable (%s); name another folder", shown, std::strerror(errno));
  }
  std::error_code ec;
  if (fs::is_empty(plan.path, ec)) return;
  if (ec) fail("cannot read the folder %s: %s", shown, ec.message().c_str());
  if (!force) {
    fail(
        "%s already exists and is not empty; name a new folder, or give --force to replace an "
        "earlier site there",
        shown);
  }
  if (!holdsIndexPage(plan.path)) {
    fail(
        "%s holds no index page (*_ndx.html), so it is no earlier site; --force replaces only "
        "an earlier site: name a new folder",
        shown);
  }
  if (std::optional<HeldFile> held = heldIn(plan.path, reads)) {
    fail("%s holds %s, which replacing it would remove; name another folder", shown,
         heldText(*held).c_str());
  }
  plan.replaceSite = true;
}

void syncFolder(const std::string& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  syncfs(fd);
  fsync(fd);
  close(fd);
}

// Swaps the two folders; false (errno set) when neither the exchange nor the two
// renames it stands for could be made, and then both are as they were.
bool exchangeFolders(const std::string& finished, const std::string& old,
                     const std::string& aside) {
  if (renameat2(AT_FDCWD, finished.c_str(), AT_FDCWD, old.c_str(), RENAME_EXCHANGE) == 0) {
    return true;
  }
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
  if (rename(old.c_str(), aside.c_str()) != 0) return false;
  if (rename(finished.c_str(), old.c_str()) == 0) return true;
  int error = errno;
  rename(aside.c_str(), old.c_str());
  errno = error;
  return false;
}

}  // namespace

std::jthread writeOutMeanwhile(const std::string& folder) {
  return std::jthread([folder] {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    syncFolder(folder);
  });
}

OutputPlan planOutput(const std::string& outdir, bool force,
                      const std::vector<std::string>& filesRead) {
  OutputPlan plan;
  plan.shown = outdir;
  fs::path path = absoluteFolderPath(outdir);
  std::error_code ec;
  if (fs::is_symlink(path, ec)) path = fs::canonical(path, ec);
  if (ec.value() == ELOOP || !path.has_parent_path() || path == path.root_path()) {
    fail("cannot make the site in %s; name a new folder", outdir.c_str());
  }
  plan.path = path.string();
  plan.parent = path.parent_path().string();
  fs::file_status status = fs::status(path, ec);
  refuseReadsInScratch(plan, filesRead);
  if (fs::is_directory(status)) {
    if (isMountPoint(plan.path, plan.parent)) refuseMountPoint(plan);
    checkExistingFolder(plan, force, filesRead);
  } else if (fs::exists(status)) {
    fail("%s exists and is not a folder; name a new folder", outdir.c_str());
  } else if (!fs::is_directory(plan.parent, ec)) {
    fail("cannot make %s: there is no folder %s", outdir.c_str(), plan.parent.c_str());
  }
  return plan;
}

ScratchClaim scratchBeside(const OutputPlan& plan) {
  std::string name = ".";
  name += fs::path(plan.path).filename().string();
  name += ".pedsite";
  return {plan.parent, name, plan.path, plan.shown};
}

void putInPlace(const std::string& finished, const OutputPlan& plan, const std::string& scratch) {
  syncFolder(finished);
  bool placed = false;
  if (plan.replaceSite) {
    placed = exchangeFolders(finished, plan.path, scratch + "/" + kSetAsideSite);
  } else {
    placed = rename(finished.c_str(), plan.path.c_str()) == 0;
  }
  if (!placed) {
    fail("cannot put the site in place as %s: %s; %s is as it was", plan.shown.c_str(),
         std::strerror(errno), plan.shown.c_str());
  }
  syncFolder(plan.parent);
}

}  // namespace site
