// Writing the RIN-to-xref map (see xref_map.h).
#include "import/xref_map.h"

#include <cerrno>
#include <cstdio>

#include "platform/files/files.h"
#include "platform/text/cp437.h"

namespace gedimport {

std::string xrefMapText(const std::vector<std::string>& xrefs, const TextDecoder& decoder) {
  std::string text;
  unsigned rin = 0;
  for (const std::string& xref : xrefs) {
    text += std::to_string(++rin) + '\t';
    if (decoder.form() == TextForm::kCp437) {
      platform::appendCp437AsUtf8(text, xref);
    } else {
      text += decoder.decode(xref);
    }
    text += '\n';
  }
  return text;
}

bool writeXrefMap(const std::string& path, const std::string& text) {
  platform::File out;
  if (!out.open(path, "w")) return false;
  bool written = std::fwrite(text.data(), 1, text.size(), out.stream()) == text.size();
  int error = written ? 0 : errno;
  if (!out.close() && written) {
    written = false;
    error = errno;
  }
  if (!written) {
    platform::removeRegularFile(path);  // no half map is left behind
    errno = error;
  }
  return written;
}

}  // namespace gedimport
