// Writing the RIN-to-xref map (see xref_map.h).
#include "import/xref_map.h"

#include <cerrno>
#include <cstdio>

#include "platform/cp437.h"

namespace gedimport {

bool writeXrefMap(const std::string& path, const GedcomFile& file) {
  std::string text;
  unsigned rin = 0;
  for (const GedcomNode& record : file.records) {
    if (record.tag != "INDI") continue;
    text += std::to_string(++rin) + '\t';
    for (char32_t code : record.xref) platform::appendUtf8(text, code);
    text += '\n';
  }
  std::FILE* out = std::fopen(path.c_str(), "w");
  if (out == nullptr) return false;
  bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  int error = written ? 0 : errno;
  if (std::fclose(out) != 0 && written) {
    written = false;
    error = errno;
  }
  if (!written) errno = error;
  return written;
}

}  // namespace gedimport
