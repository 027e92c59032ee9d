// UTF-8 text as it shows: decoding (every byte that begins no valid sequence on its
// own), the widths glibc gives, and the columns, cuts and column spots of texts with
// marks, wide letters and invalid bytes.
#include "platform/text/utf8_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::decodeUtf8;

TEST(Utf8Text, DecodingTakesValidSequencesAndOneByteOfAnythingElse) {
  struct Case {
    std::string bytes;
    char32_t code;
    size_t length;
  } cases[] = {
      {"A", 'A', 1},
      {"\x7F", 0x7F, 1},
      {"\xC3\xB8", 0xF8, 2},
      {"\xE4\xB8\xAD", 0x4E2D, 3},
      {"\xF0\x9F\x98\x80", 0x1F600, 4},
      {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
      {"\xEF\xBF\xBD", 0xFFFD, 3},  // a real U+FFFD is three bytes
      {"\x80", 0xFFFD, 1},          // a continuation byte alone
      {"\xC3", 0xFFFD, 1},          // cut short
      {"\xC3(", 0xFFFD, 1},
      {"\xE4\xB8", 0xFFFD, 1},
      {"\xC0\xAF", 0xFFFD, 1},          // overlong
      {"\xE0\x80\xAF", 0xFFFD, 1},      // overlong
      {"\xF0\x8F\xBF\xBF", 0xFFFD, 1},  // overlong
      {"\xED\xA0\x80", 0xFFFD, 1},      // a surrogate
      {"\xF4\x90\x80\x80", 0xFFFD, 1},  // above U+10FFFF
      {"\xF8\x88\x80\x80\x80", 0xFFFD, 1},
      {"\xFF", 0xFFFD, 1},
  };
  for (const Case& c : cases) {
    platform::Utf8Character character = decodeUtf8(c.bytes, 0);
    EXPECT_EQ(character.code, c.code) << testing::PrintToString(c.bytes);
    EXPECT_EQ(character.length, c.length) << testing::PrintToString(c.bytes);
  }
}

TEST(Utf8Text, WidthsAreThoseOfTheCUtf8Locale) {
  struct Case {
    char32_t code;
    int columns;
  } cases[] = {
      {'a', 1},    {0x01, 1},   {0x7F, 1},     {0x85, 1},     {0xF8, 1},    {0x0142, 1},
      {0x03A9, 1}, {0x0416, 1}, {0x05D0, 1},   {0x0301, 0},   {0x0308, 0},  {0x200B, 0},
      {0x4E2D, 2}, {0x3000, 2}, {0xFF21, 2},   {0xAC00, 2},   {0x1F600, 2}, {0xFFFD, 1},
      {0x0378, 1}, {0x2550, 1}, {0x10FFFF, 1}, {0x110000, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::columnsOf(c.code), c.columns) << static_cast<uint32_t>(c.code);
}

TEST(Utf8Text, InvalidBytesBecomeReplacementCharactersOneEach) {
  std::string out = "<";
  platform::appendValidUtf8(out, "a\xC3\xB8\xC3(\xE4\xB8\xFF \xE4\xB8\xAD");
  EXPECT_EQ(out, "<a\xC3\xB8\uFFFD(\uFFFD\uFFFD\uFFFD \xE4\xB8\xAD");
  out.clear();
  platform::appendValidUtf8(out, "plain ASCII");
  EXPECT_EQ(out, "plain ASCII");
}

TEST(Utf8Text, PrintableTextHasNoInvalidByteAndNoControlCharacter) {
  struct Case {
    std::string text;
    std::string printable;
  };
  const Case cases[] = {
      {"bad\xFF\xFE\x1B[31m", "bad\uFFFD\uFFFD [31m"},
      {"tab\tline\nend\r\x7F", "tab line end  "},
      {"C1 \xC2\x80\xC2\x9B\xC2\x9F next \xC2\xA0", "C1     next \u00A0"},  // U+00A0 stays
      {"overlong \xC0\xAF, surrogate \xED\xA0\x80, cut \xE4\xB8",
       "overlong \uFFFD\uFFFD, surrogate \uFFFD\uFFFD\uFFFD, cut \uFFFD\uFFFD"},
      {"\xC3\x98ster \u4E2D\u6587 \uFFFD \U0001F600",
       "\xC3\x98ster \u4E2D\u6587 \uFFFD \U0001F600"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::printableUtf8(c.text), c.printable) << c.text;
}

TEST(Utf8Text, ColumnsAndCutsKeepMarksWithTheirLetters) {
  const std::string text = "Zoe\u0308 \u4E2D\u6587 x\xFF";  // Zoë 中文 x, an invalid byte
  EXPECT_EQ(platform::utf8Columns(text), 11u);
  struct Case {
    size_t columns;
    std::string cut;
  } cases[] = {
      {0, ""},
      {2, "Zo"},
      {3, "Zoe\u0308"},   // the mark goes with its e
      {5, "Zoe\u0308 "},  // the wide letter does not fit in one column
      {6, "Zoe\u0308 \u4E2D"},
      {7, "Zoe\u0308 \u4E2D"},
      {8, "Zoe\u0308 \u4E2D\u6587"},
      {10, "Zoe\u0308 \u4E2D\u6587 x"},
      {11, text},
      {100, text},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text.substr(0, platform::utf8CutToColumns(text, c.columns)), c.cut) << c.columns;
  }
  EXPECT_EQ(platform::utf8CutToColumns("\u0301\u0301a", 0), 4u);  // leading marks take none
}

TEST(Utf8Text, ColumnSpotsFindTheLetterThatTakesAColumn) {
  const std::string row = "ab\u4E2De\u0301f";  // a b 中(2-3) é(4) f(5)
  struct Case {
    size_t column;
    platform::ColumnSpot spot;
  } cases[] = {
      {0, {true, 0, 1, 0, 1}},  {2, {true, 2, 3, 2, 2}},
      {3, {true, 2, 3, 2, 2}},  // the second column of the wide letter
      {4, {true, 5, 3, 4, 1}},  // e with its mark
      {5, {true, 8, 1, 5, 1}},  {6, {false, 9, 0, 6, 0}},
      {9, {false, 9, 0, 6, 0}},
  };
  for (const Case& c : cases) {
    platform::ColumnSpot spot = platform::utf8ColumnSpot(row, c.column);
    EXPECT_EQ(spot.found, c.spot.found) << c.column;
    EXPECT_EQ(spot.offset, c.spot.offset) << c.column;
    EXPECT_EQ(spot.length, c.spot.length) << c.column;
    EXPECT_EQ(spot.firstColumn, c.spot.firstColumn) << c.column;
    EXPECT_EQ(spot.width, c.spot.width) << c.column;
  }
}

}  // namespace
