// Database text as it shows: the one place that knows in which character set the open
// database holds its texts (paf::databaseTextForm). Code page 437 texts show one
// character, one column, per stored byte; UTF-8 texts show as their characters do on
// screen (platform/text/utf8_text.h), each byte that begins no valid sequence as U+FFFD.
// Nothing here escapes HTML (chart/markup/page_text.h does).
// Each call also comes with the text form given, for texts of a source other than
// the open database (a family reader's, family/family_reader.h).
//   (the PAF files opened) -> storedColumns, cutStoredToColumns -> appendStoredAsUtf8
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "paf/paf_file.h"
#include "platform/text/utf8_text.h"

namespace format {

// The stored text as UTF-8, for pages and the console.
void appendStoredAsUtf8(paf::TextForm form, std::string& out, std::string_view stored);
inline void appendStoredAsUtf8(std::string& out, std::string_view stored) {
  appendStoredAsUtf8(paf::databaseTextForm(), out, stored);
}
std::string storedAsUtf8(std::string_view stored);

// The columns the stored text takes once converted.
inline size_t storedColumns(paf::TextForm form, std::string_view stored) {
  if (form == paf::TextForm::kCp437) return stored.size();
  return platform::utf8Columns(stored);
}
inline size_t storedColumns(std::string_view stored) {
  return storedColumns(paf::databaseTextForm(), stored);
}
// The longest beginning of the stored text that takes at most columns columns (all
// of a shorter text): a code page 437 text is cut on its bytes, a UTF-8 text where a
// character of its own begins.
inline std::string_view cutStoredToColumns(paf::TextForm form, std::string_view stored,
                                           size_t columns) {
  if (form == paf::TextForm::kCp437) return stored.substr(0, std::min(stored.size(), columns));
  return stored.substr(0, platform::utf8CutToColumns(stored, columns));
}
inline std::string_view cutStoredToColumns(std::string_view stored, size_t columns) {
  return cutStoredToColumns(paf::databaseTextForm(), stored, columns);
}

// The text padded with blanks after it (leftAligned) or before it to the width in
// columns ("%-Ns", "%Ns" on the stored characters); a wider text is not cut.
void appendStoredAligned(paf::TextForm form, std::string& out, std::string_view stored,
                         size_t width, bool leftAligned);
inline void appendStoredAligned(std::string& out, std::string_view stored, size_t width,
                                bool leftAligned) {
  appendStoredAligned(paf::databaseTextForm(), out, stored, width, leftAligned);
}

}  // namespace format
