// The character set a GEDCOM file is read in, and the file decoded into the
// importer's text. A byte-order mark decides first (UTF-8, UTF-16 LE/BE), then the
// "0 " of the first line in UTF-16, then the header's CHAR line; a GEDCOM 7 header
// (GEDC.VERS 7.x) without one declares UTF-8; a file that declares nothing is read
// as UTF-8 when it reads so, else as Windows-1252. Where the declaration plainly
// disagrees with the bytes, the bytes decide and one warning says so: UTF-8 that is
// not (stray bytes become "?" while UTF-8 sequences are as many, else the file is
// Windows-1252), an 8-bit set whose bytes are all UTF-8, ASCII with bytes above
// 0x7F, ISO-8859-1 or -15 with the control codes 0x80 to 0x9F, and MacRoman or a DOS
// code page whose letters read as Latin-1 (see lettersReadAsLatin1). A code page 437
// file keeps its bytes, which are the database's own; the others become UTF-8.
//   DecodedText d = decodeFile(std::move(bytes)); d.refusal; d.warning; d.text; d.form
#pragma once

#include <string>
#include <string_view>

#include "import/utf8.h"

namespace gedimport {

enum class Charset {
  kUtf8,
  kUtf16Le,
  kUtf16Be,
  kAnsel,
  kAscii,
  kWindows1252,
  kWindows1250,
  kLatin1,
  kLatin9,
  kMacRoman,
  kCp437,
  kCp850,
};

// The name the summary prints ("UTF-8", "ANSEL", "MacRoman", ...).
const char* charsetName(Charset charset);

struct CharsetChoice {
  Charset charset = Charset::kUtf8;
  std::string warning;  // empty, or why the declaration was overruled or bytes replaced
};
// The character set the file's bytes are read in.
CharsetChoice chooseCharset(std::string_view bytes);

struct DecodedText {
  std::string refusal;  // empty, or why the file cannot be read at all
  std::string warning;
  Charset charset = Charset::kUtf8;
  TextForm form = TextForm::kUtf8;
  std::string text;  // without a byte-order mark
};
// Chooses the set, decodes (the bytes are given up), and refuses a text that does
// not begin with "0 HEAD" (then there is no warning: the refusal is the one line).
DecodedText decodeFile(std::string bytes);

}  // namespace gedimport
