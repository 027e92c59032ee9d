// The files a run reads and makes (see run_files.h).
#include "driver/run_files.h"

#include <sys/stat.h>

#include <cctype>
#include <optional>
#include <string_view>

#include "chart/index/index_page.h"
#include "chart/index/name_index.h"
#include "chart/notes_pages.h"
#include "paf/paf_file.h"
#include "run/run_options.h"
#include "workfiles/continuations.h"
#include "workfiles/placements.h"

namespace driver {
namespace {

constexpr const char* kFrameFiles[] = {"ped_hdr.txt", "ped_tail.txt", "ndx_hdr.txt",
                                       "ndx_tail.txt"};

bool sameFile(const struct stat& a, const char* name) {
  struct stat b;
  return stat(name, &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool isInputOfTheRun(const run::RunOptions& options, const struct stat& file) {
  for (int kind = 0; kind < paf::kPafFileCount; ++kind) {
    if (sameFile(file, paf::pafFileOfKind(kind)->fileName)) return true;
  }
  for (const char* frame : kFrameFiles) {
    if (sameFile(file, frame)) return true;
  }
  const std::optional<std::string>& links = options.personLinksFile;
  return links && sameFile(file, links->c_str());
}

// "PREFIX_NUMBER.html" with a number of digits and perhaps a minus sign before them.
bool isChartPageName(std::string_view name, const std::string& prefix) {
  if (name.size() <= prefix.size() + 1 || name.compare(0, prefix.size(), prefix) != 0 ||
      name[prefix.size()] != '_' || !name.ends_with(".html")) {
    return false;
  }
  std::string_view number = name.substr(prefix.size() + 1, name.size() - prefix.size() - 6);
  if (number.starts_with('-')) number.remove_prefix(1);
  if (number.empty()) return false;
  for (char c : number) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

bool isMadeByTheRun(const run::RunOptions& options, std::string_view name) {
  const std::string& prefix = options.filePrefix;
  const char* workFiles[] = {workfiles::kContinuationFile, workfiles::kPlacementFile,
                             chart::kNotesWorkFile, chart::kIndexWorkFile, chart::kSortedIndexFile};
  for (const char* workFile : workFiles) {
    if (name == workFile) return true;
  }
  return name == prefix + "_ndx.html" || isChartPageName(name, prefix);
}

}  // namespace

bool isFileOfTheRun(const run::RunOptions& options, const std::string& path) {
  struct stat file;
  if (stat(path.c_str(), &file) == 0 && isInputOfTheRun(options, file)) return true;
  size_t slash = path.find_last_of('/');
  std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  struct stat here;
  if (stat(".", &here) != 0 || !sameFile(here, folder.c_str())) return false;
  return isMadeByTheRun(options,
                        std::string_view(path).substr(slash == std::string::npos ? 0 : slash + 1));
}

}  // namespace driver
