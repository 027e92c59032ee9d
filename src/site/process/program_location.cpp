// Finding pedsite's own folder, its sibling programs and its frame files (see
// program_location.h). PEDSITE_FRAMES_FROM_BIN is the install's data folder relative
// to its program folder, as CMake's install directories give it.
#include "site/process/program_location.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "site/site_failure.h"

#ifndef PEDSITE_FRAMES_FROM_BIN
#define PEDSITE_FRAMES_FROM_BIN "../share/pedchart"
#endif

namespace site {
namespace {

namespace fs = std::filesystem;

constexpr const char* kBuildTreeFrames = "../examples";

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

std::string siblingProgram(const char* name) {
  fs::path path = fs::path(ownFolder()) / name;
  if (access(path.c_str(), X_OK) != 0) {
    fail("cannot find %s beside pedsite (looked for %s); install the three programs together", name,
         path.c_str());
  }
  return path.string();
}

const char* missingFrameFile(const std::string& folder) {
  for (const char* name : kFrameFiles) {
    if (!isReadableFile(fs::path(folder) / name)) return name;
  }
  return nullptr;
}

std::string defaultFramesFolder() {
  fs::path own(ownFolder());
  fs::path installed = (own / PEDSITE_FRAMES_FROM_BIN).lexically_normal();
  fs::path buildTree = (own / kBuildTreeFrames).lexically_normal();
  for (const fs::path& folder : {installed, buildTree}) {
    if (missingFrameFile(folder.string()) == nullptr) return folder.string();
  }
  fail(
      "no frame files beside pedsite (looked in %s and %s); give the folder of yours with "
      "--frames DIR",
      installed.c_str(), buildTree.c_str());
}

}  // namespace site
