// The sort's private folder of run files, held by a descriptor: made by mkdtemp (mode
// 0700, a fresh name each time), checked to be this user's own folder, and from then
// on reached only through the descriptor (openat, unlinkat), so that renaming or
// replacing its path meanwhile cannot lead a run file anywhere else. The run files
// are numbered: a prefix, the number in lower-case hexadecimal, a suffix. There is
// one run folder at a time; the files made in it that are not yet removed, and the
// folder, are removed at the end, after a failure, and by the interrupt handler.
//   makeRunFolder -> runFolderDescriptor, runFileLeaf -> noteRunFileMade
//   -> removeRunFile ... -> removeRunFolder (or leaveRunFolder)
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// Room for the longest leaf name: prefix and suffix of at most 7 bytes, 4 digits.
constexpr size_t kRunFileLeafSize = 20;

// Makes the folder: path is prefix followed by six random characters. False (errno
// set) when it cannot be made or the folder made is not this user's private one.
bool makeRunFolder(const std::string& prefix, const char* filePrefix, const char* fileSuffix,
                   std::string& path);
// The descriptor of the run folder; -1 when there is none.
int runFolderDescriptor();
// The leaf name of run file n (NUL-terminated, at most kRunFileLeafSize bytes).
void runFileLeaf(uint16_t n, char* leaf);
// Run file n has been made: it is removed with the folder until removeRunFile.
void noteRunFileMade(uint16_t n);
// Removes run file n; false (errno set) when that fails.
bool removeRunFile(uint16_t n);
// Removes the run files not yet removed and the folder, when its path still leads to
// it; the descriptor is closed. False (errno set) when the folder could not be removed.
bool removeRunFolder();
// Closes the descriptor and leaves the folder and its files as they are.
void leaveRunFolder();

// The interrupt handler's part: removeRunFolder without closing anything.
void removeRunFolderAfterInterrupt();

}  // namespace platform
