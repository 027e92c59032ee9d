// One run per folder: an exclusive flock on the folder itself (so nothing is left
// behind), taken before a program touches anything in it and held until the run
// ends (unlockFolder, or the end of the process). A folder that cannot be opened for
// reading, or whose file system has no such locks, cannot be locked; the run then
// goes on without the lock, as before there was one. A program that only reads a
// folder takes the lock shared: readers go on together, and no run that writes there
// can begin meanwhile (nor can a reader while one does).
//   lockFolder(path) -> ... -> unlockFolder;  lockFolder(path, FolderAccess::kRead)
#pragma once

#include <string>

namespace platform {

enum class FolderLock {
  kTaken,          // this run holds the folder
  kHeldByAnother,  // another run holds it
  kNotLockable,
};

enum class FolderAccess { kWrite, kRead };

FolderLock lockFolder(const std::string& path, FolderAccess access = FolderAccess::kWrite);
void unlockFolder();

}  // namespace platform
