// Decoding, validating and measuring UTF-8 text (see utf8_text.h). The widths come
// from wcwidth under a C.UTF-8 locale of this thread's own (uselocale), so the
// process's locale stays "C"; they are asked once for each block of 256 codes that
// text uses and kept (made by one thread at a time, each block whole before any
// thread reads it).
#include "platform/text/utf8_text.h"

#include <locale.h>
#include <wchar.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>

#include "platform/text/cp437.h"

namespace platform {
namespace {

constexpr size_t kWidthBlockCodes = 256;
constexpr size_t kWidthBlocks = 0x110000 / kWidthBlockCodes;
std::array<std::unique_ptr<int8_t[]>, kWidthBlocks> widthBlocks;  // owned here
std::array<std::atomic<const int8_t*>, kWidthBlocks> madeBlocks;  // each once it is whole
std::mutex makingBlocks;

// Null when the system has no C.UTF-8 locale.
locale_t utf8Locale() {
  static locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  return locale;
}

// wcwidth's answer as columns: -1 (a control code, a code without a character) is 1.
int8_t widthOf(char32_t code, bool known) {
  int width = known ? wcwidth(static_cast<wchar_t>(code)) : 1;
  return static_cast<int8_t>(width < 0 ? 1 : std::min(width, 2));
}

const int8_t* widthBlock(size_t block) {
  if (const int8_t* made = madeBlocks[block].load(std::memory_order_acquire)) return made;
  std::lock_guard<std::mutex> making(makingBlocks);
  std::unique_ptr<int8_t[]>& widths = widthBlocks[block];
  if (widths != nullptr) return widths.get();  // made meanwhile
  widths.reset(new int8_t[kWidthBlockCodes]);
  locale_t locale = utf8Locale();
  bool known = locale != static_cast<locale_t>(0);
  locale_t previous = known ? uselocale(locale) : static_cast<locale_t>(0);
  for (size_t i = 0; i < kWidthBlockCodes; ++i) {
    widths[i] = widthOf(static_cast<char32_t>(block * kWidthBlockCodes + i), known);
  }
  if (known) uselocale(previous);
  madeBlocks[block].store(widths.get(), std::memory_order_release);
  return widths.get();
}

bool isInvalid(const Utf8Character& character) {
  return character.length == 1 && character.code >= 0x80;
}

// How many bytes from the start, at most limit, are ASCII: eight at a time.
size_t asciiPrefix(std::string_view text, size_t limit) {
  size_t at = 0;
  for (; at + 8 <= limit; at += 8) {
    uint64_t word;
    std::memcpy(&word, text.data() + at, 8);
    if ((word & 0x8080808080808080ull) != 0) break;
  }
  while (at < limit && static_cast<unsigned char>(text[at]) < 0x80) ++at;
  return at;
}

// The character at the offset and its columns.
int columnsAt(std::string_view text, size_t at, Utf8Character& character) {
  character = decodeUtf8(text, at);
  return columnsOf(character.code);
}

// The first character of its own (a width above 0) that reaches past the column: its
// offset, length (without the marks after it), first column and width; or, when
// there is none, the text's end and its columns.
ColumnSpot firstPast(std::string_view text, size_t column) {
  size_t at = asciiPrefix(text, std::min(column, text.size()));
  size_t firstColumn = at;
  Utf8Character character;
  while (at < text.size()) {
    int width = columnsAt(text, at, character);
    if (width > 0 && firstColumn + width > column) {
      return {true, at, character.length, firstColumn, width};
    }
    firstColumn += width;
    at += character.length;
  }
  return {false, text.size(), 0, firstColumn, 0};
}

}  // namespace

Utf8Character decodeUtf8(std::string_view text, size_t at) {
  constexpr Utf8Character kInvalid = {kReplacementCharacter, 1};
  auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return {lead, 1};
  size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  if (lead < 0xC2 || lead > 0xF4 || at + length > text.size()) return kInvalid;
  char32_t code = lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) return kInvalid;
    code = (code << 6) | (next & 0x3F);
  }
  constexpr char32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    return kInvalid;
  }
  return {code, length};
}

int columnsOf(char32_t code) {
  if (code < 0x80 || code >= 0x110000) return 1;
  return widthBlock(code / kWidthBlockCodes)[code % kWidthBlockCodes];
}

void appendValidUtf8(std::string& out, std::string_view text) {
  size_t start = 0;
  for (size_t at = asciiPrefix(text, text.size()); at < text.size();) {
    Utf8Character character = decodeUtf8(text, at);
    if (!isInvalid(character)) {
      at += character.length;
      continue;
    }
    out.append(text.data() + start, at - start);
    appendUtf8(out, kReplacementCharacter);
    start = ++at;
  }
  out.append(text.data() + start, text.size() - start);
}

std::string printableUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    Utf8Character character = decodeUtf8(text, at);
    if (isInvalid(character)) {
      appendUtf8(out, kReplacementCharacter);
    } else if (character.code < 0x20 || (character.code >= 0x7F && character.code <= 0x9F)) {
      out.push_back(' ');
    } else {
      out.append(text.data() + at, character.length);
    }
    at += character.length;
  }
  return out;
}

size_t utf8Columns(std::string_view text) {
  return firstPast(text, SIZE_MAX).firstColumn;
}

size_t utf8CutToColumns(std::string_view text, size_t columns) {
  return firstPast(text, columns).offset;
}

size_t utf8CutToBytes(std::string_view text, size_t bytes) {
  if (text.size() <= bytes) return text.size();
  size_t beforeLetter = 0;  // the last offset at which a character of its own begins
  size_t betweenCharacters = 0;
  Utf8Character character;
  for (size_t at = 0; at <= bytes;) {
    if (columnsAt(text, at, character) > 0) beforeLetter = at;
    if (at + character.length > bytes) break;
    at += character.length;
    betweenCharacters = at;
  }
  return beforeLetter > 0 ? beforeLetter : betweenCharacters;
}

ColumnSpot utf8ColumnSpot(std::string_view text, size_t column) {
  ColumnSpot spot = firstPast(text, column);
  Utf8Character character;
  size_t end = spot.offset + spot.length;
  while (end < text.size() && columnsAt(text, end, character) == 0) end += character.length;
  spot.length = end - spot.offset;
  return spot;
}

}  // namespace platform
