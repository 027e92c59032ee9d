// Finding pedsite's own folder, its sibling programs and its frame files (see
// program_location.h). PEDSITE_FRAMES_FROM_BIN is the install's data folder relative
// to its program folder, as CMake's install directories give it; PEDSITE_BUILD_FOLDER
// is the folder the build puts pedsite in, and PEDSITE_SOURCE_FRAMES the source tree's
// frame files, which only the pedsite still in that folder looks at.
#include "site/process/program_location.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>
#include <vector>

#include "site/failure/site_failure.h"

#ifndef PEDSITE_FRAMES_FROM_BIN
#define PEDSITE_FRAMES_FROM_BIN "../share/pedchart"
#endif

namespace site {
namespace {

namespace fs = std::filesystem;

bool isReadableFile(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec) && access(path.c_str(), R_OK) == 0;
}

}  // namespace

std::string ownFolder() {
  static std::string folder;
  if (!folder.empty()) return folder;
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) fail("cannot tell where pedsite is installed (/proc/self/exe: %s)", ec.message().c_str());
  folder = self.parent_path().string();
  return folder;
}

const char* missingFrameFile(const std::string& folder) {
  for (const char* name : kFrameFiles) {
    if (!isReadableFile(fs::path(folder) / name)) return name;
  }
  return nullptr;
}

// The folders to look for the frame files in, in order.
std::vector<fs::path> framesFolders() {
  fs::path own(ownFolder());
  std::vector<fs::path> folders{(own / PEDSITE_FRAMES_FROM_BIN).lexically_normal()};
#if defined(PEDSITE_BUILD_FOLDER) && defined(PEDSITE_SOURCE_FRAMES)
  std::error_code ec;
  if (fs::equivalent(own, PEDSITE_BUILD_FOLDER, ec)) folders.emplace_back(PEDSITE_SOURCE_FRAMES);
#endif
  return folders;
}

std::string defaultFramesFolder() {
  std::vector<fs::path> folders = framesFolders();
  std::string lookedIn;
  for (const fs::path& folder : folders) {
    if (missingFrameFile(folder.string()) == nullptr) return folder.string();
    lookedIn += (lookedIn.empty() ? "" : " and ") + folder.string();
  }
  fail("no frame files beside pedsite (looked in %s); give the folder of yours with --frames DIR",
       lookedIn.c_str());
}

}  // namespace site
