// UTF-8 text as it shows on screen: one character decoded (a byte that begins no valid
// sequence is one of U+FFFD), the columns a character takes (glibc's wcwidth in the
// C.UTF-8 locale: 0 for a mark that combines with the one before it, 2 for a wide CJK
// letter, 1 for the rest, control codes included), and the columns and cuts of whole
// texts, where a mark always stays with its letter. It knows nothing of databases
// (format/stored_text.h decides when text is UTF-8).
//   decodeUtf8 -> columnsOf; appendValidUtf8; printableUtf8; utf8Columns, utf8CutToColumns,
//   utf8CutToBytes, utf8ColumnSpot
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

constexpr char32_t kReplacementCharacter = 0xFFFD;

// One character of a text: its code and its bytes (1 to 4). A byte that begins no
// valid sequence (a stray continuation byte, a lead byte without its continuation, an
// overlong form, a surrogate, a code above U+10FFFF) is one byte of U+FFFD.
struct Utf8Character {
  char32_t code;
  size_t length;
};
Utf8Character decodeUtf8(std::string_view text, size_t at);

// The columns the character takes on screen: 0, 1 or 2. Where the system has no
// C.UTF-8 locale, every character takes one.
int columnsOf(char32_t code);

// The text with each byte that begins no valid sequence replaced by U+FFFD.
void appendValidUtf8(std::string& out, std::string_view text);
// The same with each control character (U+0000 to U+001F, U+007F to U+009F, the line
// end and the tab among them) a blank: a text from outside that is to stand on one
// line of a page, such as a title.
std::string printableUtf8(std::string_view text);

// The columns of the text, each invalid byte one (as its U+FFFD).
size_t utf8Columns(std::string_view text);
// The bytes of the longest beginning of the text that takes at most columns columns
// and ends where a character of its own begins (never between a letter and its
// marks): a wide letter that would pass the limit is left out.
size_t utf8CutToColumns(std::string_view text, size_t columns);
// The bytes of the longest beginning of at most bytes bytes that ends where a
// character of its own begins; when even the first such character (a letter with
// many marks) is longer, the longest beginning that ends between two characters.
size_t utf8CutToBytes(std::string_view text, size_t bytes);

// Where a column falls in a text: the character that takes it, with the marks after
// it (its byte offset and length), its first column and its width. When the text
// ends before the column: found is false, offset the text's length and firstColumn
// the text's columns.
struct ColumnSpot {
  bool found;
  size_t offset;
  size_t length;
  size_t firstColumn;
  int width;
};
ColumnSpot utf8ColumnSpot(std::string_view text, size_t column);

}  // namespace platform
