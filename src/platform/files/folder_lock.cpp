// The folder lock of a run (see folder_lock.h).
#include "platform/files/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace platform {
namespace {

int lockedFolder = -1;  // the descriptor that holds the lock

}  // namespace

FolderLock lockFolder(const std::string& path, FolderAccess access) {
  unlockFolder();
  int descriptor = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return FolderLock::kNotLockable;
  int locked;
  do {
    locked = flock(descriptor, (access == FolderAccess::kRead ? LOCK_SH : LOCK_EX) | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    bool held = errno == EWOULDBLOCK;
    close(descriptor);
    return held ? FolderLock::kHeldByAnother : FolderLock::kNotLockable;
  }
  lockedFolder = descriptor;
  return FolderLock::kTaken;
}

void unlockFolder() {
  if (lockedFolder < 0) return;
  close(lockedFolder);  // the lock goes with the descriptor
  lockedFolder = -1;
}

}  // namespace platform
