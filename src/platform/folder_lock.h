// One run per folder: an exclusive flock on the folder itself (so nothing is left
// behind), taken before a program touches anything in it and held until the run
// ends (unlockFolder, or the end of the process). A folder that cannot be opened for
// reading, or whose file system has no such locks, cannot be locked; the run then
// goes on without the lock, as before there was one.
//   lockFolder(path) -> ... -> unlockFolder
#pragma once

#include <string>

namespace platform {

enum class FolderLock {
  kTaken,          // this run holds the folder
  kHeldByAnother,  // another run holds it
  kNotLockable,
};

FolderLock lockFolder(const std::string& path);
void unlockFolder();

}  // namespace platform
