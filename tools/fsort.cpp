// fsort: the sort module on its own, for tests and benchmarks.
//   fsort [-u] [-b] [-L capacity] [--near-heap bytes] [--far-heap bytes] INPUT [OUTPUT]
// Sorts INPUT line by line in unsigned byte order into OUTPUT (standard output when
// there is none): -u drops repeated lines, -b reads and writes in binary mode, -L sets
// the line capacity (2 to 1026), and the heap options lower the heap limits. Only a
// regular file is sorted: an INPUT that is a folder or a FIFO is refused with
// "Unable to open INPUT" and the error, as is an OUTPUT that is a link.
// Exit status 0, 255 after a failure of the sort, 2 on a bad command line; an
// interrupt removes the run files and the result being written, and ends the tool by
// the same signal.
#include "fsort/fsort.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/ending/fatal.h"
#include "platform/files/files.h"
#include "platform/heaps.h"

namespace {

constexpr int kUsageStatus = 2;

int usage() {
  std::fputs(
      "usage: fsort [-u] [-b] [-L capacity] [--near-heap bytes] [--far-heap bytes] INPUT "
      "[OUTPUT]\n",
      stderr);
  return kUsageStatus;
}

// A whole decimal number from lowest to highest, or false.
bool readNumber(const char* text, unsigned long lowest, unsigned long highest,
                unsigned long& value) {
  if (text == nullptr || *text == '\0') return false;
  char* end = nullptr;
  value = std::strtoul(text, &end, 10);
  return *end == '\0' && value >= lowest && value <= highest && text[0] != '-';
}

}  // namespace

int main(int argc, char* argv[]) {
  platform::prepareProcess();
  fsort::resetSortModule();
  fsort::SortJob job;
  fsort::initSortJob(job);
  size_t nearLimit = platform::kNearHeapSize;
  size_t farLimit = platform::kUnlimitedHeap;
  const char* names[2] = {nullptr, nullptr};
  int nameCount = 0;
  for (int i = 1; i < argc; ++i) {
    std::string word = argv[i];
    unsigned long value = 0;
    if (word == "-u") {
      job.unique = 1;
    } else if (word == "-b") {
      job.binaryMode = 1;
    } else if (word == "-L" || word == "--near-heap" || word == "--far-heap") {
      const char* text = i + 1 < argc ? argv[++i] : nullptr;
      if (word == "-L") {
        if (!readNumber(text, 2, 1026, value)) return usage();
        job.maxLineLen = static_cast<uint16_t>(value);
      } else if (!readNumber(text, 0, ~0UL, value)) {
        return usage();
      } else {
        (word == "--near-heap" ? nearLimit : farLimit) = value;
      }
    } else if (word.size() > 1 && word[0] == '-') {
      return usage();
    } else if (nameCount < 2) {
      names[nameCount++] = argv[i];
    } else {
      return usage();
    }
  }
  if (nameCount == 0 || std::strlen(names[0]) >= fsort::kNameSize ||
      (names[1] != nullptr && std::strlen(names[1]) >= fsort::kNameSize)) {
    return usage();
  }
  std::strcpy(job.inName, names[0]);
  if (names[1] != nullptr) std::strcpy(job.outName, names[1]);
  platform::setHeapLimits(nearLimit, farLimit);
  int status = 0;
  try {
    fsort::sortFile(job);
  } catch (const platform::FatalExit&) {
    status = platform::kFatalStatus;
  }
  std::fflush(stdout);
  platform::closeAllFiles();
  return status;
}
