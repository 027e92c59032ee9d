// Conversion and measuring of stored database text by the database's text form (see
// stored_text.h).
#include "format/stored_text.h"

#include "platform/text/cp437.h"

namespace format {

void appendStoredAsUtf8(paf::TextForm form, std::string& out, std::string_view stored) {
  if (form == paf::TextForm::kUtf8) {
    platform::appendValidUtf8(out, stored);
  } else {
    platform::appendCp437AsUtf8(out, stored);
  }
}

std::string storedAsUtf8(std::string_view stored) {
  std::string out;
  out.reserve(stored.size());
  appendStoredAsUtf8(out, stored);
  return out;
}

void appendStoredAligned(paf::TextForm form, std::string& out, std::string_view stored,
                         size_t width, bool leftAligned) {
  size_t columns = storedColumns(form, stored);
  size_t blanks = columns < width ? width - columns : 0;
  if (!leftAligned) out.append(blanks, ' ');
  appendStoredAsUtf8(form, out, stored);
  if (leftAligned) out.append(blanks, ' ');
}

}  // namespace format
