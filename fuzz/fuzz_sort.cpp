// Fuzz target: the external sort on arbitrary lines with small heaps, checked
// against a plain sort in memory. Byte 0 sets the near-heap limit (the line table,
// so the lines per run), byte 1 the far-heap limit (255: none), byte 2 the line
// capacity L, byte 3 the switches (bit 0 unique, bit 1 binary mode); the rest is the
// input file. A sort that runs out of memory must end the run; one that completes
// must give the lines (pieces of at most L - 1 characters, each up to its first NUL)
// in byte order, and leave no run file behind.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "fsort/fsort.h"
#include "fuzz_support.h"
#include "platform/ending/fatal.h"
#include "platform/heaps.h"

namespace {

constexpr size_t kHeaderBytes = 4;
constexpr uint16_t kLineCapacities[] = {0, 3, 8, 40, 134, 300, 1026};
constexpr const char* kInput = "input.txt";
constexpr const char* kResult = "result.txt";

// A CR right before an LF belongs to the line end in text mode; a CR anywhere else
// would end a piece read back from a run file, so the input has none.
std::string withoutLoneCarriageReturns(std::string text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) text[i] = ' ';
  }
  return text;
}

std::string textModeRead(const std::string& text) {
  std::string read;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    read += text[i];
  }
  return read;
}

// The lines as the default reader gives them with capacity L: pieces of at most
// L - 1 characters, ending after a newline, which is removed.
std::vector<std::string> expectedLines(const std::string& text, uint16_t lineLen) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t limit = std::min<size_t>(lineLen - 1, text.size() - at);
    size_t newline = text.find('\n', at);
    size_t count = newline != std::string::npos && newline - at < limit ? newline - at + 1 : limit;
    std::string piece = text.substr(at, count);
    if (!piece.empty() && piece.back() == '\n') piece.pop_back();
    lines.push_back(piece.substr(0, piece.find('\0')));
    at += count;
  }
  std::sort(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) {
    return std::strcmp(a.c_str(), b.c_str()) < 0;
  });
  return lines;
}

std::string joinedLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kHeaderBytes) return 0;
  fuzzsupport::ScratchFolder& scratch = fuzzsupport::scratchFolder();
  scratch.clear();
  setenv("TMP", scratch.tmp().c_str(), 1);
  int descriptors = fuzzsupport::openDescriptorCount();

  size_t nearLimit = 700 + 40 * static_cast<size_t>(data[0]);
  size_t farLimit = data[1] == 255 ? platform::kUnlimitedHeap : 8192 * static_cast<size_t>(data[1]);
  uint16_t lineLen =
      kLineCapacities[data[2] % (sizeof kLineCapacities / sizeof kLineCapacities[0])];
  bool unique = (data[3] & 1) != 0;
  bool binary = (data[3] & 2) != 0;
  std::string text(reinterpret_cast<const char*>(data + kHeaderBytes), size - kHeaderBytes);
  if (!binary) text = withoutLoneCarriageReturns(text);
  fuzzsupport::writePart(kInput, text);

  fsort::resetSortModule();
  platform::setHeapLimits(nearLimit, farLimit);
  fsort::SortJob job;
  fsort::initSortJob(job);
  std::strcpy(job.inName, kInput);
  std::strcpy(job.outName, kResult);
  job.maxLineLen = lineLen;
  job.unique = unique ? 1 : 0;
  job.binaryMode = binary ? 1 : 0;
  bool ended = false;
  try {
    fsort::sortFile(job);
  } catch (const platform::FatalExit&) {
    ended = true;
  }
  platform::closeAllFiles();
  fsort::resetSortModule();
  fuzzsupport::expectSameDescriptors(descriptors);
  if (ended) return 0;

  std::vector<std::string> lines =
      expectedLines(binary ? text : textModeRead(text), lineLen == 0 ? 134 : lineLen);
  if (unique) lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
  if (fuzzsupport::readWhole(kResult) != joinedLines(lines)) {
    fuzzsupport::finding("the sorted file differs from the lines sorted in memory");
  }
  if (!fuzzsupport::ScratchFolder::entries(scratch.tmp()).empty()) {
    fuzzsupport::finding("run files left in the temporary directory");
  }
  std::vector<std::string> left = fuzzsupport::ScratchFolder::entries(scratch.work());
  if (left != std::vector<std::string>{kInput, kResult}) {
    fuzzsupport::finding("files left in the current directory");
  }
  return 0;
}
