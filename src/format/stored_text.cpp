// Conversion and measuring of stored database text by the database's text form (see
// stored_text.h).
#include "format/stored_text.h"

#include "platform/text/cp437.h"

namespace format {
namespace {

bool isUtf8Database() {
  return paf::databaseTextForm() == paf::TextForm::kUtf8;
}

}  // namespace

void appendStoredAsUtf8(std::string& out, std::string_view stored) {
  if (isUtf8Database()) {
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

void appendStoredAligned(std::string& out, std::string_view stored, size_t width,
                         bool leftAligned) {
  size_t columns = storedColumns(stored);
  size_t blanks = columns < width ? width - columns : 0;
  if (!leftAligned) out.append(blanks, ' ');
  appendStoredAsUtf8(out, stored);
  if (leftAligned) out.append(blanks, ' ');
}

}  // namespace format
