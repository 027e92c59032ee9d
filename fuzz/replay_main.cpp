// Replays fuzz inputs without the fuzzer: every file named on the command line, and
// every file in a folder named there, goes once through LLVMFuzzerTestOneInput. The
// program's console output is dropped; a finding aborts as under the fuzzer.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fs = std::filesystem;

int main(int argc, char* argv[]) {
  std::vector<std::string> inputs;
  for (int i = 1; i < argc; ++i) {
    if (fs::is_directory(argv[i])) {
      for (const auto& entry : fs::directory_iterator(argv[i])) {
        if (entry.is_regular_file()) inputs.push_back(fs::absolute(entry.path()).string());
      }
    } else if (fs::exists(argv[i])) {
      inputs.push_back(fs::absolute(argv[i]).string());
    }
  }
  std::sort(inputs.begin(), inputs.end());
  if (std::freopen("/dev/null", "w", stdout) == nullptr) return 1;
  for (const std::string& input : inputs) {
    std::ifstream in(input, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::string data = bytes.str();
    std::fprintf(stderr, "replaying %s\n", input.c_str());
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(data.data()), data.size());
  }
  std::fprintf(stderr, "%zu inputs replayed\n", inputs.size());
  return 0;
}
