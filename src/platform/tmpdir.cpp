// Environment, file status and private directories on a POSIX host (see tmpdir.h).
#include "platform/tmpdir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace platform {

bool environmentValue(const char* name, std::string& value) {
  const char* found = std::getenv(name);
  if (found == nullptr) return false;
  value = found;
  return true;
}

bool pathExists(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0;
}

bool makePrivateDir(const std::string& prefix, std::string& path) {
  std::vector<char> name(prefix.begin(), prefix.end());
  for (char c : std::string("XXXXXX")) name.push_back(c);
  name.push_back('\0');
  // mkdtemp creates the directory with mode 0700.
  if (mkdtemp(name.data()) == nullptr) {
    path = prefix + "XXXXXX";
    return false;
  }
  path = name.data();
  return true;
}

bool removeDir(const std::string& path) {
  return rmdir(path.c_str()) == 0;
}

}  // namespace platform
