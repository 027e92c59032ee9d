// The private scratch folder of a run (see scratch_folder.h).
#include "site/process/scratch_folder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "site/site_failure.h"

namespace site {

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder(const std::string& parent, const std::string& stem) {
  std::string pattern = (fs::path(parent) / (stem + "XXXXXX")).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (mkdtemp(name.data()) == nullptr) {
    fail("cannot make a folder in %s: %s", parent.c_str(), std::strerror(errno));
  }
  path_ = name.data();
}

ScratchFolder::~ScratchFolder() {
  std::error_code ec;
  fs::remove_all(path_, ec);
  if (ec) warn("could not remove the scratch folder %s: %s", path_.c_str(), ec.message().c_str());
}

std::string ScratchFolder::make(const std::string& name) const {
  std::string folder = (fs::path(path_) / name).string();
  if (mkdir(folder.c_str(), 0777) != 0) {
    fail("cannot make the folder %s: %s", folder.c_str(), std::strerror(errno));
  }
  return folder;
}

std::string temporaryFolder() {
  const char* tmpdir = std::getenv("TMPDIR");
  return tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp";
}

}  // namespace site
