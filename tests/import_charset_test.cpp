// Character sets of GEDCOM files: detection by byte-order mark and CHAR line, and
// the decoded text as it reaches the database in code page 437 (ANSEL's combining
// marks before their letter, decomposed UTF-8, Windows-1252, UTF-16), with "?"
// for what the code page lacks, counted.
#include <gtest/gtest.h>

#include <string>

#include "import/charset.h"
#include "import/cp437_encoder.h"
#include "import/gedcom_lines.h"
#include "import_nodes.h"

namespace {

using gedimport::Charset;

std::string fileWithName(const std::string& charLine, const std::string& name) {
  std::string head = "0 HEAD\n";
  if (!charLine.empty()) head += "1 CHAR " + charLine + "\n";
  return head + "0 @I1@ INDI\n1 NAME " + name + "\n1 SEX M\n0 TRLR\n";
}

struct Decoded {
  Charset charset;
  std::string name;  // code page 437 bytes of the NAME value
  uint32_t replaced;
  std::string sex;  // the line after the NAME, to see that nothing ran on into it
};

Decoded decode(const std::string& bytes) {
  Charset charset = gedimport::detectCharset(bytes);
  gedimport::GedcomFile file(gedimport::decodeText(bytes, charset));
  gedimport::Cp437Encoder encoder(file.form());
  Decoded decoded{charset, "", 0, ""};
  std::vector<const gedimport::GedcomNode*> records = importtest::listOf(file.records());
  if (records.size() < 2) return decoded;
  std::vector<const gedimport::GedcomNode*> lines = importtest::listOf(records[1]->children());
  if (lines.size() < 2) return decoded;
  decoded.name = encoder.encode(lines[0]->value());
  decoded.sex = encoder.encode(lines[1]->value());
  decoded.replaced = encoder.replacedCount();
  return decoded;
}

std::string utf16(const std::u16string& text, bool littleEndian) {
  std::string bytes = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
  for (char16_t unit : text) {
    char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
    bytes += littleEndian ? std::string{low, high} : std::string{high, low};
  }
  return bytes;
}

struct CharsetCase {
  const char* label;
  std::string bytes;
  Charset charset;
  std::string name;
  uint32_t replaced;
};

TEST(ImportCharset, EachEncodingReachesCodePage437) {
  const CharsetCase cases[] = {
      {"UTF-8 with BOM", "\xEF\xBB\xBF" + fileWithName("UTF-8", "Jos\xC3\xA9 /M\xC3\xBCller/"),
       Charset::kUtf8, "Jos\x82 /M\x81ller/", 0},
      {"UTF-8 without BOM, decomposed e and acute",
       fileWithName("UTF-8", "Rene\xCC\x81 /Nu\xCC\x88nez/"), Charset::kUtf8, "Ren\x82 /N\x81nez/",
       0},
      {"UTF-8 undeclared", fileWithName("", "Se\xC3\xB1or /Gar\xC3\xA7on/"), Charset::kUtf8,
       "Se\xA4or /Gar\x87on/", 0},
      {"UTF-8 outside the code page", fileWithName("UTF-8", "\xC3\x9E\xC3\xB3ra /\xE6\x9D\x8E/"),
       Charset::kUtf8, "?\xA2ra /?/", 2},
      {"UTF-8 invalid byte",
       fileWithName("UTF-8",
                    "Ab\xFF"
                    "c"),
       Charset::kUtf8, "Ab?c", 1},
      {"ASCII", fileWithName("ASCII", "John /Smith/"), Charset::kAscii, "John /Smith/", 0},
      {"ANSEL combining marks before the letter",
       fileWithName("ANSEL",
                    "Ren\xE2"
                    "e /M\xE8uller/ \xE2"
                    "E\xEA"
                    "A\xF0"
                    "c\xE4n"),
       Charset::kAnsel, "Ren\x82 /M\x81ller/ \x90\x8F\x87\xA4", 0},
      {"ANSEL spacing characters", fileWithName("ANSEL", "\xB9\xC0\xAB\xC5\xC6\xCF\xB5\xA5"),
       Charset::kAnsel, "\x9C\xF8\xF1\xA8\xAD\xE1\x91\x92", 0},
      {"ANSEL without a code page character",
       fileWithName("ANSEL",
                    "\xE9"
                    "b\xA2\xE2\xE8"
                    "a"),
       Charset::kAnsel, "???", 3},
      {"ANSEL mark at the end of the line stays on its line", fileWithName("ANSEL", "ab\xE2"),
       Charset::kAnsel, "ab?", 1},
      {"ANSI", fileWithName("ANSI", "Andr\xE9 \x80 \x93q\x94"), Charset::kWindows1252,
       "Andr\x82 ? ?q?", 3},
      {"Windows-1252 undeclared", fileWithName("", "M\xFCller \xC4"), Charset::kWindows1252,
       "M\x81ller \x8E", 0},
      {"tab becomes a blank", fileWithName("UTF-8", "a\tb"), Charset::kUtf8, "a b", 0},
  };
  for (const CharsetCase& c : cases) {
    SCOPED_TRACE(c.label);
    Decoded decoded = decode(c.bytes);
    EXPECT_EQ(decoded.charset, c.charset);
    EXPECT_EQ(decoded.name, c.name);
    EXPECT_EQ(decoded.replaced, c.replaced);
    EXPECT_EQ(decoded.sex, "M");
  }
}

TEST(ImportCharset, Utf16WithByteOrderMark) {
  const std::u16string text =
      u"0 HEAD\r\n1 CHAR UNICODE\r\n0 @I1@ INDI\r\n1 NAME Zo\u00eb /\u00c5s/\r\n"
      u"1 SEX M\r\n0 TRLR\r\n";
  for (bool littleEndian : {true, false}) {
    SCOPED_TRACE(littleEndian ? "little-endian" : "big-endian");
    Decoded decoded = decode(utf16(text, littleEndian));
    EXPECT_EQ(decoded.charset, littleEndian ? Charset::kUtf16Le : Charset::kUtf16Be);
    EXPECT_EQ(decoded.name, "Zo\x89 /\x8Fs/");
    EXPECT_EQ(decoded.sex, "M");
  }
  // Without the mark, the "0 " at the start tells UTF-16 and its byte order.
  std::string unmarked = utf16(text, true).substr(2);
  EXPECT_EQ(decode(unmarked).name, "Zo\x89 /\x8Fs/");
  EXPECT_EQ(gedimport::detectCharset(utf16(text, false).substr(2)), Charset::kUtf16Be);
  EXPECT_EQ(gedimport::detectCharset(std::string("\0 HEAD\n", 7)), Charset::kUtf8);
  // A character outside the basic plane comes as a surrogate pair and counts once.
  Decoded astral = decode(utf16(u"0 HEAD\n0 @I1@ INDI\n1 NAME a\U0001F600b\n1 SEX M\n", true));
  EXPECT_EQ(astral.name, "a?b");
  EXPECT_EQ(astral.replaced, 1u);
}

TEST(ImportCharset, ByteOrderMarkWinsOverTheDeclaration) {
  EXPECT_EQ(gedimport::detectCharset("\xEF\xBB\xBF" + fileWithName("ANSEL", "x")), Charset::kUtf8);
  EXPECT_EQ(gedimport::detectCharset(fileWithName("ansel", "x")), Charset::kAnsel);
  // Only the header is searched: a CHAR line in a later record is data.
  EXPECT_EQ(gedimport::detectCharset("0 HEAD\n0 @N1@ NOTE\n1 CHAR ANSEL\n"), Charset::kUtf8);
}

TEST(ImportCharset, ComposesOnlyKnownPairs) {
  EXPECT_EQ(gedimport::composeCharacter(U'e', 0x0301), U'\u00e9');
  EXPECT_EQ(gedimport::composeCharacter(U'A', 0x030A), U'\u00c5');
  EXPECT_EQ(gedimport::composeCharacter(U'q', 0x0301), 0u);
  gedimport::Cp437Encoder encoder;
  // A mark with no letter before it, and a letter with two marks of which the
  // second does not compose, are each one "?".
  EXPECT_EQ(encoder.encode("\xCC\x81x a\xCC\x88\xCC\x81"), "?x ?");
  EXPECT_EQ(encoder.replacedCount(), 2u);
}

}  // namespace
