// Line reading and text-file copying (see text_files.h).
#include "textio/text_files.h"

#include <array>
#include <string>

#include "platform/ending/fatal.h"

namespace textio {
namespace {

// A frame file as the run first copied it: the bytes the copy wrote. Larger frame
// files are copied from the file every time.
constexpr size_t kKeptFrameMost = 64 * 1024;
struct KeptFrame {
  std::string name;
  std::string text;
};
std::array<KeptFrame, 4> keptFrames;
size_t nextKeptFrame = 0;  // the place the next new frame file takes

void openOrEnd(platform::TextReader& in, const char* fileName) {
  if (!in.openText(fileName)) {
    platform::fatal(stderr, "Unable to open input file %s. Aborting\n", fileName);
  }
}

// Hands the open file's lines to put(data, length), in pieces as they come; a last
// line without its newline is given one.
template <class Put>
void copyLines(platform::TextReader& in, Put put) {
  char piece[1024];
  bool pending = false;  // a line has begun and is not yet ended
  size_t count;
  while ((count = in.readLine(piece, sizeof piece)) != 0) {
    put(piece, count);
    pending = piece[count - 1] != '\n';
  }
  if (pending) put("\n", 1);
}

KeptFrame* keptFrameOf(const char* fileName) {
  for (KeptFrame& kept : keptFrames) {
    if (kept.name == fileName) return &kept;
  }
  return nullptr;
}

// Hands the lines of the frame file to put, as copyLines does.
template <class Put>
void readFrame(const char* fileName, Put put) {
  platform::TextReader in;
  openOrEnd(in, fileName);
  copyLines(in, put);
  in.close();
}

// Keeps the text of the frame file when it fits, in the next place.
void keepFrame(const char* fileName, std::string text) {
  if (text.size() > kKeptFrameMost) return;
  KeptFrame& kept = keptFrames[nextKeptFrame];
  nextKeptFrame = (nextKeptFrame + 1) % keptFrames.size();
  kept.name = fileName;
  kept.text = std::move(text);
}

}  // namespace

char* readTextLine(char* buffer, size_t capacity, platform::TextReader& in) {
  buffer[0] = '\0';
  if (capacity > 1) buffer[1] = '\0';
  size_t stored = capacity > 0 ? in.readLine(buffer, capacity - 1) : 0;
  buffer[stored] = '\0';
  if (stored == 0) return nullptr;
  if (buffer[stored - 1] == '\n') buffer[stored - 1] = '\0';
  return buffer;
}

void copyTextFile(const char* fileName, platform::OutFile& out) {
  platform::TextReader in;
  openOrEnd(in, fileName);
  copyLines(in, [&out](const char* data, size_t length) { out.write(data, length); });
  in.close();
}

void copyFrameFile(const char* fileName, platform::OutFile& out) {
  if (const KeptFrame* kept = keptFrameOf(fileName)) {
    out.write(kept->text);
    return;
  }
  std::string text;
  bool fits = true;
  readFrame(fileName, [&](const char* data, size_t length) {
    out.write(data, length);
    fits = fits && text.size() + length <= kKeptFrameMost;
    if (fits) text.append(data, length);
  });
  if (fits) keepFrame(fileName, std::move(text));
}

const std::string& frameText(const char* fileName) {
  static std::string whole;  // a frame too large to keep
  if (const KeptFrame* kept = keptFrameOf(fileName)) return kept->text;
  whole.clear();
  readFrame(fileName, [&](const char* data, size_t length) { whole.append(data, length); });
  if (whole.size() > kKeptFrameMost) return whole;
  keepFrame(fileName, std::move(whole));
  return keptFrameOf(fileName)->text;
}

void forgetFrameFiles() {
  for (KeptFrame& kept : keptFrames) kept = KeptFrame();
  nextKeptFrame = 0;
}

}  // namespace textio
