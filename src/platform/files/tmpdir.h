// Host services behind the sort's temporary directory: the environment looked up by
// exact name and the file-status query of a path. The private folder of the run files
// is run_folder.h's.
//   environmentValue -> pathExists
#pragma once

#include <string>

namespace platform {

// True when the variable is defined (even with an empty value); its value in value.
bool environmentValue(const char* name, std::string& value);

// The file-status query: true when the path names an existing file or directory.
bool pathExists(const std::string& path);

}  // namespace platform
