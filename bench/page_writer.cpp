// page_writer SOURCE DEST: the floor of writing a cascade's pages. Reads every file
// of the folder SOURCE into memory first, then makes each of them anew in the folder
// DEST (which must exist) with one open, one write and one close, the same bytes,
// and prints the seconds that the writing took (the steady clock around the writes
// alone). Status 1 when a file cannot be read or written.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

bool readFolder(const std::string& folder,
                std::vector<std::pair<std::string, std::string>>& files) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return false;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    std::ifstream in(folder + "/" + name, std::ios::binary);
    if (!in) return closedir(dir), false;
    files.emplace_back(name, std::string(std::istreambuf_iterator<char>(in), {}));
  }
  closedir(dir);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: page_writer SOURCE DEST\n");
    return 2;
  }
  std::vector<std::pair<std::string, std::string>> files;
  if (!readFolder(argv[1], files)) {
    std::fprintf(stderr, "page_writer: cannot read %s\n", argv[1]);
    return 1;
  }
  std::string dest = argv[2];
  auto start = std::chrono::steady_clock::now();
  for (const auto& [name, bytes] : files) {
    int file = open((dest + "/" + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    bool written =
        file >= 0 && write(file, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    if (file < 0 || close(file) != 0 || !written) {
      std::fprintf(stderr, "page_writer: cannot write %s/%s\n", dest.c_str(), name.c_str());
      return 1;
    }
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%.6f\n", seconds);
  return 0;
}
