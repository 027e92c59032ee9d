// Opening a host file so that no planted file can lead the program astray: a file it
// writes (makes, empties or updates) is never reached through a symbolic link nor has
// another name (a hard link), and every file it opens must be a regular file. A link,
// a folder, a FIFO or a device at the name is refused before anything is read from
// it, written to it or emptied, and opening never waits (a FIFO cannot block the
// run). Files opened for writing are held for removal if the process is interrupted
// (interrupts.h), in one step with their opening. Files the program only reads may
// be reached through links, as long as they lead to a regular file.
//   OpenMode mode = fopenMode("w");  int descriptor = openRegularFile(folder, name, mode,
//   &removal);
// Test hook: the environment variable PEDCHART_TEST_OPEN_HOOK, "full:NAME" or
// "stop:NAME", acts when a file of that name (or of that last path component) is
// opened: "full" makes every write to it fail as on a full disk, "stop" stops the
// process (SIGSTOP) right after the first such opening, so that a test can act at
// that point (send a signal, start another run) and then let it go on. It is meant
// for the tests only.
#pragma once

#include <fcntl.h>

#include <cerrno>

#include "platform/ending/interrupts.h"

namespace platform {

struct OpenMode {
  int access = O_RDONLY;  // O_RDONLY, O_WRONLY or O_RDWR
  bool create = false;
  bool truncate = false;
  bool append = false;
  bool writes() const { return access != O_RDONLY; }
};

// The open mode of an fopen mode ("r", "w", "a", each with "+" and "b").
OpenMode fopenMode(const char* mode);

// The error number after refusing a name that leads to neither a regular file nor a
// folder (a folder gives EISDIR, a link to be written ELOOP).
constexpr int kNotARegularFile = EINVAL;
// The error number after refusing to write a file that has more than one name.
constexpr int kLinkedFile = EMLINK;

// Opens name, relative to the folder descriptor (AT_FDCWD: the current folder). The
// descriptor, or -1 with errno set. When the mode writes and removal is given, the
// name is held in it for removal on an interrupt; the interrupt signals wait while
// the file is opened and held.
int openRegularFile(int folder, const char* name, const OpenMode& mode, InterruptRemoval* removal);

}  // namespace platform
