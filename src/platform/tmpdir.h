// Host services behind the sort's temporary directory: the environment looked up by
// exact name, the file-status query of a path, and a private directory for the run
// files (mode 0700, a fresh name each time), removed at the end of the sort.
//   environmentValue -> pathExists -> makePrivateDir -> removeDir
#pragma once

#include <string>

namespace platform {

// True when the variable is defined (even with an empty value); its value in value.
bool environmentValue(const char* name, std::string& value);

// The file-status query: true when the path names an existing file or directory.
bool pathExists(const std::string& path);

// Creates a directory only this user can enter, named prefix followed by six
// random characters; its name goes into path. False (errno set) when that fails.
bool makePrivateDir(const std::string& prefix, std::string& path);

// Removes an empty directory; false (errno set) when that fails.
bool removeDir(const std::string& path);

}  // namespace platform
