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

// True when path is folder or lies inside it.
bool liesWithin(const fs::path& path, const fs::path& folder) {
  std::error_code ec;
  fs::path inner = fs::weakly_canonical(path, ec);
  fs::path outer = fs::weakly_canonical(folder, ec);
  auto ends = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
  return ends.first == outer.end();
}

void checkExistingFolder(OutputPlan& plan, bool force,
                         const std::vector<std::string>& mustNotHold) {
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
  for (const std::string& kept : mustNotHold) {
    if (liesWithin(kept, plan.path)) {
      fail("%s holds %s, which replacing it would remove; name another folder", shown,
           kept.c_str());
    }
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
                      const std::vector<std::string>& mustNotHold) {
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
  if (fs::is_directory(status)) {
    if (isMountPoint(plan.path, plan.parent)) refuseMountPoint(plan);
    checkExistingFolder(plan, force, mustNotHold);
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
