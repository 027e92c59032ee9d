// Input parts, the scratch folder of the process and the run checks (see
// fuzz_support.h).
#include "fuzz_support.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace fuzzsupport {

// Moves bytes between fuzz inputs, seeds and files, and gives the process a scratch folder to do
// it in. splitInput and joinParts convert between one input and its parts; openPafParts writes
// parts out and opens them, while pafParts turns a writer's database into seed text. Relative
// names resolve against the current directory, which the scratch folder sets, so scratchFolder()
// has to come before a target's first writePart. Failed checks end in finding, which aborts.
std::vector<std::string> splitInput(const uint8_t* data, size_t size, size_t count) {
  std::string input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> parts;
  size_t start = 0;
  const size_t separatorLength = std::strlen(kPartSeparator);
  // Stops one short of count, so the rest goes whole into the last part: with count 2,
  // "a%%%%b%%%%c" gives "a" and "b%%%%c".
  while (parts.size() + 1 < count) {
    size_t at = input.find(kPartSeparator, start);
    if (at == std::string::npos) break;
    parts.push_back(input.substr(start, at - start));
    start = at + separatorLength;
  }
  parts.push_back(start <= input.size() ? input.substr(start) : "");
  // Pads with empty parts, so callers may index up to count - 1 even when the input has no
  // separator.
  parts.resize(count);
  return parts;
}

std::string joinParts(const std::vector<std::string>& parts) {
  std::string joined;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i != 0) joined += kPartSeparator;
    joined += parts[i];
  }
  return joined;
}

ScratchFolder::ScratchFolder() {
  std::string pattern = (fs::temp_directory_path() / "pedchart-fuzz-XXXXXX").string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  // mkdtemp overwrites the X's in place, hence the writable, NUL-terminated copy of the pattern.
  if (mkdtemp(name.data()) == nullptr) finding("cannot create the scratch folder");
  base_ = name.data();
  work_ = base_ + "/work";
  tmp_ = base_ + "/tmp";
  fs::create_directory(work_);
  fs::create_directory(tmp_);
  fs::current_path(work_);
}

// Leaves the folder before deleting it, and takes error codes because a destructor must not throw.
// It does not run after finding, as abort skips static destructors.
ScratchFolder::~ScratchFolder() {
  std::error_code ec;
  fs::current_path("/", ec);
  for (auto it = fs::recursive_directory_iterator(base_, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    // Comes before the increment that descends into a directory, so one without access rights can
    // be opened and emptied.
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  fs::remove_all(base_, ec);
}

void ScratchFolder::clear() {
  std::error_code ec;
  for (const std::string& folder : {work_, tmp_}) {
    for (const std::string& name : entries(folder)) fs::remove_all(folder + "/" + name, ec);
  }
  // A target may have entered a subfolder that was just deleted.
  fs::current_path(work_);
}

std::vector<std::string> ScratchFolder::entries(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::end(it); it.increment(ec)) {
    names.push_back(it->path().filename().string());
  }
  // Directory order is unspecified, and callers compare the result with fixed lists.
  std::sort(names.begin(), names.end());
  return names;
}

void ScratchFolder::enter(const std::string& folder) {
  fs::current_path(folder);
}

ScratchFolder& scratchFolder() {
  static ScratchFolder folder;
  return folder;
}

void writePart(const std::string& name, const std::string& content) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  if (!out) finding("cannot write " + name);
}

std::string readWhole(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

std::string pafParts(const paf::PafWriter& writer) {
  std::string folder = scratchFolder().tmp();
  if (!writer.write(folder)) finding("cannot write a seed database");
  std::vector<std::string> parts;
  for (const char* name : kPafFileNames) parts.push_back(readWhole(folder + "/" + name));
  // Empties work/ as well as tmp/ and changes the current directory, so nothing needed later may
  // lie there.
  scratchFolder().clear();
  return joinParts(parts);
}

int openDescriptorCount() {
  int count = 0;
  if (DIR* dir = opendir("/proc/self/fd")) {
    while (dirent* entry = readdir(dir)) {
      if (entry->d_name[0] != '.') ++count;
    }
    closedir(dir);
  }
  return count - 1;  // the directory stream itself
}

void finding(const std::string& what) {
  std::fprintf(stderr, "FINDING: %s\n", what.c_str());
  std::fflush(stderr);
  std::abort();
}

void expectSameDescriptors(int before) {
  int after = openDescriptorCount();
  if (after != before) {
    finding("open descriptors went from " + std::to_string(before) + " to " +
            std::to_string(after));
  }
}

}  // namespace fuzzsupport

#include "paf/paf_file.h"

namespace fuzzsupport {

// Needs a part for each PAF kind, with kPafFileNames in the order of the kinds. The reset precedes
// the opening so that no state of an earlier database remains.
void openPafParts(const std::vector<std::string>& parts) {
  for (int kind = 0; kind < paf::kPafFileCount; ++kind) writePart(kPafFileNames[kind], parts[kind]);
  paf::resetPafFiles();
  for (int kind = 0; kind < paf::kPafFileCount; ++kind) paf::openPafFile(kind);
  paf::rin_max = paf::pafFileOfKind(paf::kIndividualFile)->rec_count;
}

}  // namespace fuzzsupport
