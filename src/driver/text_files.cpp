// Line reading and frame-file copying (see text_files.h).
#include "driver/text_files.h"

#include <string>

#include "platform/fatal.h"

namespace driver {

char* readTextLine(char* buffer, size_t capacity, platform::TextReader& in) {
  buffer[0] = '\0';
  if (capacity > 1) buffer[1] = '\0';
  size_t stored = 0;
  while (stored + 1 < capacity) {
    int c = in.getChar();
    if (c == EOF) break;
    buffer[stored++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  buffer[stored] = '\0';
  if (stored == 0) return nullptr;
  if (buffer[stored - 1] == '\n') buffer[stored - 1] = '\0';
  return buffer;
}

void copyTextFile(const char* fileName, platform::OutFile& out) {
  platform::TextReader in;
  if (!in.openText(fileName)) {
    platform::fatal(stderr, "Unable to open input file %s. Aborting\n", fileName);
  }
  std::string line;
  int c;
  bool pending = false;  // a line has begun and is not yet written
  while ((c = in.getChar()) != EOF) {
    if (c == '\n') {
      line.push_back('\n');
      out.write(line);
      line.clear();
      pending = false;
    } else {
      line.push_back(static_cast<char>(c));
      pending = true;
    }
  }
  if (pending) {
    line.push_back('\n');
    out.write(line);
  }
  in.close();
}

}  // namespace driver
