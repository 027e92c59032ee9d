// How ged2paf shares its work among threads: how many it may take (the environment
// variable GED2PAF_THREADS; 1 reads everything in one reading on one thread), and
// when and where the survey cuts a file into parts to read them on threads. Where the
// parts begin follows from the file and these figures only, never from the machine,
// which gives only the threads; the tests and the fuzzer set the figures small, down
// to a part at every record.
//   PartsPolicy policy;  policy.threads = *threadsSetting(getenv(kThreadsVariable));
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace gedimport {

struct PartsPolicy {
  unsigned threads = 0;               // at most; 0: one for each core, 1: one reading
  uint64_t partsFrom = 16 << 20;      // a smaller file is read in one reading
  uint64_t smallestPart = 2 << 20;    // the file's size over this gives the parts, ...
  size_t mostParts = 8;               // ... at most this many
  size_t mostLogBytes = 8 << 20;      // a part whose log of lines grows larger gives up
  uint64_t farthestSearch = 4 << 20;  // a part begins this near its place, or not at all,
                                      // and the header ends this near the first share
  size_t window = 64 << 10;           // bytes read at a time to find where a part begins

  // True when the file may be read in parts at all.
  bool readsInParts() const { return threads != 1; }
};

// The name of the environment variable, and the threads its value asks for: none
// when the value is not a whole number from 1 to 1024.
constexpr const char* kThreadsVariable = "GED2PAF_THREADS";
std::optional<unsigned> threadsSetting(std::string_view value);

}  // namespace gedimport
