// Writing the search file of the index of everyone (see index_search_file.h).
#include "site/pages/index/index_search_file.h"

#include <cstdio>

#include "site/pages/page_file.h"
#include "site/people/name_folding.h"

namespace site {
namespace {

// An ASCII character as the comment holds it; afterStar: it follows a star.
void appendAscii(std::string& out, char c, bool afterStar) {
  if (c == '\\' || (c == '/' && afterStar)) out += '\\';
  out += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? ' ' : c;
}

// A field as the comment holds it.
void appendField(std::string& out, std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) appendAscii(out, text[i], i > 0 && text[i - 1] == '*');
}

void appendUnit(std::string& out, unsigned unit) {
  char escape[16];
  std::snprintf(escape, sizeof escape, "\\u%04x", unit);
  out += escape;
}

// A field shown to the reader, in ASCII: every other character as \uXXXX (two of them,
// a surrogate pair, beyond U+FFFF), so that the whole file is read as one-byte text.
void appendShownField(std::string& out, std::string_view utf8) {
  std::u32string text = unicodeOfUtf8(utf8);
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t code = text[i];
    if (code < 0x80) {
      appendAscii(out, static_cast<char>(code), i > 0 && text[i - 1] == U'*');
    } else if (code < 0x10000) {
      appendUnit(out, static_cast<unsigned>(code));
    } else {
      appendUnit(out, 0xd800 + ((code - 0x10000) >> 10));
      appendUnit(out, 0xdc00 + ((code - 0x10000) & 0x3ff));
    }
  }
}

}  // namespace

void writeSearchFile(const std::string& siteFolder, const std::string& name,
                     std::span<const IndexLine> lines, const std::string& shownOutdir) {
  PageFile file(siteFolder, name, shownOutdir);
  std::string& out = file.text();
  out += "pedsiteSearch(function () {/*\n";
  for (const IndexLine& line : lines) {
    appendField(out, foldedKey(line.name + " " + line.years + " " + line.otherNames));
    out += '\t';
    appendShownField(out, line.name);
    out += '\t';
    appendShownField(out, line.years);
    out += '\t';
    appendField(out, line.id);
    out += '\t';
    if (line.chart != 0) out += std::to_string(line.chart) + "." + std::to_string(line.position);
    out += '\n';
    file.flushIfFull();
  }
  out += "*/});\n";
  file.close();
}

}  // namespace site
