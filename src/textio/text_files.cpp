// Line reading and frame-file copying (see text_files.h).
#include "textio/text_files.h"

#include "platform/fatal.h"

namespace textio {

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
  if (!in.openText(fileName)) {
    platform::fatal(stderr, "Unable to open input file %s. Aborting\n", fileName);
  }
  // Pieces of lines as they come; a last line without its newline is given one.
  char piece[1024];
  bool pending = false;  // a line has begun and is not yet ended
  size_t count;
  while ((count = in.readLine(piece, sizeof piece)) != 0) {
    out.write(piece, count);
    pending = piece[count - 1] != '\n';
  }
  if (pending) out.write("\n", 1);
  in.close();
}

}  // namespace textio
