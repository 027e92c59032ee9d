// Opening regular files only, never through a link when writing (see safe_open.h).
// A file to be made is first made new (O_EXCL): a file made so is a regular file of
// one name, empty, reached through no link, and needs no check. Where there is a
// name already (or the new file cannot be made), the file is opened without waiting
// and without being emptied, checked with fstat, and only then emptied and given
// back to blocking access, as any file that is opened. A file to be written is opened
// and held for removal with the interrupt signals postponed, so that no signal can
// come between its making and its holding.
#include "platform/files/safe_open.h"

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform {
namespace {

constexpr const char* kOpenHook = "PEDCHART_TEST_OPEN_HOOK";

// True when the hook's name is the name opened or its last path component.
bool hookNames(const char* hooked, const char* name) {
  if (std::strcmp(hooked, name) == 0) return true;
  const char* slash = std::strrchr(name, '/');
  return slash != nullptr && std::strcmp(hooked, slash + 1) == 0;
}

bool stopped = false;  // the hook has stopped the process

void applyOpenHook(int descriptor, const char* name) {
  const char* hook = std::getenv(kOpenHook);
  if (hook == nullptr) return;
  const char* colon = std::strchr(hook, ':');
  if (colon == nullptr || !hookNames(colon + 1, name)) return;
  std::string action(hook, colon);
  if (action == "full") {
    int full = ::open("/dev/full", O_RDWR | O_CLOEXEC);
    if (full < 0) return;
    dup3(full, descriptor, O_CLOEXEC);
    ::close(full);
  } else if (action == "stop" && !stopped) {
    stopped = true;  // once: the run then goes on to its end
    raise(SIGSTOP);
  }
}

int openFlags(const OpenMode& mode) {
  int flags = mode.access | O_CLOEXEC | O_NONBLOCK;
  if (mode.writes()) flags |= O_NOFOLLOW;
  if (mode.create) flags |= O_CREAT;
  if (mode.append) flags |= O_APPEND;
  return flags;
}

// Refuses what is not a regular file, and a file to be written that has other names
// (a hard link), then empties it when asked and makes it blocking.
bool prepareOpened(int descriptor, const OpenMode& mode) {
  struct stat status;
  if (fstat(descriptor, &status) != 0) return false;
  if (!S_ISREG(status.st_mode)) {
    errno = S_ISDIR(status.st_mode) ? EISDIR : kNotARegularFile;
    return false;
  }
  if (mode.writes() && status.st_nlink > 1) {
    errno = kLinkedFile;
    return false;
  }
  // A file just made is empty already; emptying it again would make the file system
  // treat it as a file replaced by truncation and write it out at its close.
  if (mode.truncate && status.st_size != 0 && ftruncate(descriptor, 0) != 0) return false;
  // The status flags it was opened with, without O_NONBLOCK.
  return fcntl(descriptor, F_SETFL, mode.append ? O_APPEND : 0) == 0;
}

// A file of the mode made new, or -1 (errno set) when there is a name already or it
// cannot be made so.
int openNew(int folder, const char* name, const OpenMode& mode) {
  int flags = mode.access | O_CLOEXEC | O_CREAT | O_EXCL;
  if (mode.append) flags |= O_APPEND;
  int descriptor;
  do {
    descriptor = openat(folder, name, flags, 0666);
  } while (descriptor < 0 && errno == EINTR);
  return descriptor;
}

// The descriptor of the checked file, or -1 with errno set.
int openChecked(int folder, const char* name, const OpenMode& mode) {
  int descriptor;
  if (mode.create) {
    int error = errno;
    descriptor = openNew(folder, name, mode);
    if (descriptor >= 0) return descriptor;
    errno = error;  // the checked opening tells why it fails, if it does
  }
  do {
    descriptor = openat(folder, name, openFlags(mode), 0666);
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0) return -1;
  if (!prepareOpened(descriptor, mode)) {
    int error = errno;
    ::close(descriptor);
    errno = error;
    return -1;
  }
  return descriptor;
}

}  // namespace

OpenMode fopenMode(const char* mode) {
  OpenMode open;
  bool update = std::strchr(mode, '+') != nullptr;
  switch (mode[0]) {
    case 'w':
      open.access = update ? O_RDWR : O_WRONLY;
      open.create = open.truncate = true;
      break;
    case 'a':
      open.access = update ? O_RDWR : O_WRONLY;
      open.create = open.append = true;
      break;
    default: open.access = update ? O_RDWR : O_RDONLY; break;
  }
  return open;
}

int openRegularFile(int folder, const char* name, const OpenMode& mode, InterruptRemoval* removal) {
  int descriptor;
  {
    // A signal that comes meanwhile is handled once the file is held, and removes it.
    PostponedInterrupts postponed;
    descriptor = openChecked(folder, name, mode);
    if (descriptor >= 0 && mode.writes() && removal != nullptr) removal->hold(folder, name);
  }
  if (descriptor >= 0) applyOpenHook(descriptor, name);
  return descriptor;
}

}  // namespace platform
