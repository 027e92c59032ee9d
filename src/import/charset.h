// The character sets a GEDCOM file comes in, and their decoding into Unicode.
// A byte-order mark decides first (UTF-8, UTF-16 LE/BE), then the "0 " of the
// first line in UTF-16, then the header's CHAR line (ANSEL, UTF-8, ASCII,
// ANSI/Windows-1252); a file without any is read as UTF-8 when it is valid UTF-8,
// else as Windows-1252.
//   Charset c = detectCharset(bytes); std::string text = decodeText(std::move(bytes), c);
#pragma once

#include <string>
#include <string_view>

namespace gedimport {

enum class Charset { kUtf8, kUtf16Le, kUtf16Be, kAnsel, kAscii, kWindows1252 };

// The character set of the file's bytes.
Charset detectCharset(std::string_view bytes);
// The name the summary prints for a character set ("UTF-8", "ANSEL", ...).
const char* charsetName(Charset charset);
// The whole file as UTF-8, without its byte-order mark, allocated once (valid UTF-8
// keeps its own bytes). A byte sequence that does not decode becomes U+FFFD.
// ANSEL's combining marks, which precede their letter, come out after it, as Unicode
// places them.
std::string decodeText(std::string bytes, Charset charset);

}  // namespace gedimport
