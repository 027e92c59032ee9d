// Reading the number of threads from the environment variable's value.
#include "import/survey/parts_policy.h"

#include <algorithm>

namespace gedimport {

std::optional<unsigned> threadsSetting(std::string_view value) {
  constexpr unsigned kMostThreads = 1024;
  if (value.empty()) return std::nullopt;
  unsigned threads = 0;
  for (char c : value) {
    if (c < '0' || c > '9') return std::nullopt;
    threads = std::min(threads * 10 + static_cast<unsigned>(c - '0'), kMostThreads + 1);
  }
  if (threads == 0 || threads > kMostThreads) return std::nullopt;
  return threads;
}

}  // namespace gedimport
