// The folder of this thread's file names (see files_folder.h).
#include "platform/files/files_folder.h"

#include <fcntl.h>

namespace platform {
namespace {

// A thread's own: the folder of the innermost FilesFolder on the thread.
thread_local int threadFolder = AT_FDCWD;

}  // namespace

FilesFolder::FilesFolder(int folder) : before_(threadFolder) {
  threadFolder = folder;
}

FilesFolder::~FilesFolder() {
  threadFolder = before_;
}

int folderOfFiles() {
  return threadFolder;
}

}  // namespace platform
