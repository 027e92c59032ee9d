// UTF-8, the importer's own form of text (a code page 437 file alone keeps its
// bytes): decoding one character at a time (a sequence that is not UTF-8 reads as
// one byte of U+FFFD), and checking how well a text reads as UTF-8. Encoding is
// platform::appendUtf8.
//   char32_t c = decodeUtf8At(text, i, length); readUtf8(text).strayBytes;
//   countUtf8At(text, i, reading);
//   if (isPrintableAscii(value)) ...  // the text as it is, in every form
//   for (size_t i = nextHighByte(text, 0); i < text.size(); i = nextHighByte(text, i + 1))
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace gedimport {

// How a text holds its characters: UTF-8, or the bytes of a code page 437 file.
enum class TextForm { kUtf8, kCp437 };

// Unicode's replacement character, for input that does not decode.
constexpr char32_t kReplacement = 0xFFFD;

// The character at text[i]; length is set to the bytes it takes, or to 0 when they
// are no UTF-8 (the result is then U+FFFD, standing for the one byte at i).
char32_t decodeUtf8At(std::string_view text, size_t i, size_t& length);

struct Utf8Reading {
  size_t sequences = 0;   // characters of two bytes or more that are valid UTF-8
  size_t strayBytes = 0;  // bytes above 0x7F that belong to no valid sequence
};
Utf8Reading readUtf8(std::string_view text);
// Counts the byte above 0x7F at text[i] into reading (a sequence or a stray byte) and
// moves i past what it counted.
void countUtf8At(std::string_view text, size_t& i, Utf8Reading& reading);

// The number of characters of UTF-8 text (the bytes that begin one).
size_t utf8Length(std::string_view text);

// True when every byte is printable ASCII, 0x20 to 0x7E: the bytes of most values,
// which every character set a file is read in reads as themselves and which code
// page 437 holds as they are, so that such a text needs neither decoding nor
// encoding.
bool isPrintableAscii(std::string_view text);

// The first byte above 0x7F of the text at or after from, or its size (looked for
// 16 bytes at a time).
size_t nextHighByte(std::string_view text, size_t from);

}  // namespace gedimport
