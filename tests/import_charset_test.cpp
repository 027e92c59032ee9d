// Character sets of GEDCOM files: the choice by byte-order mark, CHAR line and
// GEDCOM 7 header, each set's text as it reaches the database in code page 437
// (ANSEL's combining marks before their letter, decomposed UTF-8, UTF-16, the code
// pages through iconv, code page 437 byte for byte) with "?" for what the code page
// lacks, counted; the warnings where the declaration disagrees with the bytes; a
// file of two sets read value by value by the letters of each; a fault in a set
// read as a stream, skipped by one code unit; and the refusal of what is not GEDCOM.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "import/charsets/charset.h"
#include "import/charsets/cp437_encoder.h"
#include "import/charsets/text_decoders.h"
#include "import/charsets/text_encoder.h"
#include "import/charsets/value_letters.h"
#include "import/gedcom_import.h"
#include "import/input/gedcom_lines.h"
#include "paf/paf_writer.h"

namespace {

using gedimport::Charset;

std::string fileWithName(const std::string& charLine, const std::string& name) {
  std::string head = "0 HEAD\n";
  if (!charLine.empty()) head += "1 CHAR " + charLine + "\n";
  return head + "0 @I1@ INDI\n1 NAME " + name + "\n1 SEX M\n0 TRLR\n";
}

struct Decoded {
  Charset charset;
  std::string warning;
  std::string name;  // code page 437 bytes of the NAME value
  uint32_t replaced;
  std::string sex;  // the line after the NAME, to see that nothing ran on into it
};

// The file through the importer (its character set and warning), and the values
// of the first two lines of its individual as the importer reads and decodes them.
Decoded decode(const std::string& bytes) {
  gedimport::StringSource whole(bytes);
  paf::PafWriter writer;
  gedimport::GedcomImport result = gedimport::importGedcom(whole, writer);
  EXPECT_EQ(result.refusal, "");
  Decoded decoded{result.charset, result.warning, "", 0, ""};
  gedimport::StringSource source(bytes);
  gedimport::Mark mark = gedimport::markOf(bytes);
  bool utf16 = mark == gedimport::Mark::kUtf16Le || mark == gedimport::Mark::kUtf16Be;
  gedimport::Utf16Source units(source, mark == gedimport::Mark::kUtf16Le);
  gedimport::LineReader reader(utf16 ? static_cast<gedimport::ByteSource&>(units) : source);
  gedimport::LineParser parser;
  std::optional<gedimport::TextDecoder> decoder = gedimport::TextDecoder::make(
      gedimport::CharsetChoice(result.charset, "", result.valuesAlso), paf::TextForm::kCp437);
  gedimport::Cp437Encoder encoder(decoder->form());
  std::vector<std::string> values;  // of the lines after the INDI line
  gedimport::RawLine raw;
  gedimport::GedcomLine line;
  bool inPerson = false;
  while (reader.next(raw)) {
    if (parser.parse(raw, line) != gedimport::LineResult::kLine) continue;
    if (line.level == 0) inPerson = line.tag == "INDI";
    if (inPerson && line.level == 1) values.push_back(encoder.encode(decoder->decode(line.value)));
  }
  if (values.size() < 2) return decoded;
  decoded.name = values[0];
  decoded.sex = values[1];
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
  std::string warning = "";
};

void expectDecoded(const CharsetCase& c) {
  SCOPED_TRACE(c.label);
  Decoded decoded = decode(c.bytes);
  EXPECT_EQ(decoded.charset, c.charset);
  EXPECT_EQ(decoded.name, c.name);
  EXPECT_EQ(decoded.replaced, c.replaced);
  EXPECT_EQ(decoded.warning, c.warning);
  EXPECT_EQ(decoded.sex, "M");
}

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
      {"WINDOWS-1252", fileWithName("WINDOWS-1252", "Fran\xE7ois \x9C"), Charset::kWindows1252,
       "Fran\x87ois ?", 1},
      {"Windows-1252 undeclared", fileWithName("", "M\xFCller \xC4"), Charset::kWindows1252,
       "M\x81ller \x8E", 0},
      {"ISO-8859-1", fileWithName("ISO-8859-1", "M\xFCller \xBC \xA3"), Charset::kLatin1,
       "M\x81ller \xAC \x9C", 0},
      {"LATIN1", fileWithName("LATIN1", "\xC5se"), Charset::kLatin1, "\x8Fse", 0},
      {"ISO8859-1", fileWithName("ISO8859-1", "\xE9"), Charset::kLatin1, "\x82", 0},
      {"ISO-8859-15: the euro and OE where Latin-1 has the currency sign and a quarter",
       fileWithName("ISO-8859-15", "\xA4 \xBC \xE9"), Charset::kLatin9, "? ? \x82", 2},
      {"WINDOWS-1250: L with stroke where Latin-1 has the pound",
       fileWithName("WINDOWS-1250",
                    "\xA3\xF3"
                    "d\xBC \xE9 \xFC"),
       Charset::kWindows1250,
       "?\xA2"
       "d? \x82 \x81",
       2},
      {"CP850", fileWithName("CP850", "M\x81ller J\x94rg \x9B \xD0"), Charset::kCp850,
       "M\x81ller J\x94rg ? ?", 2},
      {"IBM850", fileWithName("IBM850", "\x82"), Charset::kCp850, "\x82", 0},
      {"MACINTOSH", fileWithName("MACINTOSH", "M\x9Fller J\x9Arg \x8E \xA7"), Charset::kMacRoman,
       "M\x81ller J\x94rg \x82 \xE1", 0},
      {"tab becomes a blank", fileWithName("UTF-8", "a\tb"), Charset::kUtf8, "a b", 0},
  };
  for (const CharsetCase& c : cases) expectDecoded(c);
}

// Every byte a code page 437 file can hold in a value goes into the database as it
// is: nothing is "?" (control codes, which end notes in the database, are blanks).
// Each byte stands alone (the bytes in a row would be Latin-1's letters "àáâ..."
// beside each other, a value read in Windows-1252).
TEST(ImportCharset, CodePage437KeepsItsBytes) {
  std::string every;
  for (int byte = 0x20; byte <= 0xFF; ++byte) {
    if (byte != 0x7F && byte != '@') every += std::string(1, static_cast<char>(byte)) + " ";
  }
  for (const char* name : {"IBMPC", "IBM-PC", "IBM DOS", "CP437", "ibmpc"}) {
    SCOPED_TRACE(name);
    Decoded decoded = decode(fileWithName(name, every + "\t\x7F"));
    EXPECT_EQ(decoded.charset, Charset::kCp437);
    EXPECT_EQ(decoded.name, every + "  ");
    EXPECT_EQ(decoded.replaced, 0u);
    EXPECT_EQ(decoded.warning, "");
  }
}

TEST(ImportCharset, ADeclarationTheBytesContradictIsOverruledWithAWarning) {
  const CharsetCase cases[] = {
      {"UTF-8 that is Latin-1", fileWithName("UTF-8", "Jos\xE9 M\xFCller"), Charset::kWindows1252,
       "Jos\x82 M\x81ller", 0, "declared UTF-8, but its bytes are not UTF-8; read as Windows-1252"},
      {"UTF-8 with a stray byte", fileWithName("UTF-8", "Jos\xC3\xA9 M\xC3\xBCller \xFF"),
       Charset::kUtf8, "Jos\x82 M\x81ller ?", 1,
       "declared UTF-8, but 1 byte is not UTF-8; read as '?'"},
      {"UTF-8 byte-order mark on Latin-1", "\xEF\xBB\xBF" + fileWithName("", "Jos\xE9"),
       Charset::kWindows1252, "Jos\x82", 0,
       "declared UTF-8 (by its byte-order mark), but its bytes are not UTF-8; read as "
       "Windows-1252"},
      {"GEDCOM 7 is UTF-8", "0 HEAD\n1 GEDC\n2 VERS 7.0\n0 @I1@ INDI\n1 NAME Jos\xE9\n1 SEX M\n",
       Charset::kWindows1252, "Jos\x82", 0,
       "declared UTF-8 (GEDCOM 7), but its bytes are not UTF-8; read as Windows-1252"},
      {"MACINTOSH whose letters are Latin-1",
       fileWithName("MACINTOSH", "M\xFCller J\xF6rg \xC5se B\xE4r"), Charset::kWindows1252,
       "M\x81ller J\x94rg \x8Fse B\x84r", 0,
       "declared MACINTOSH, but its letters read as Latin-1; read as Windows-1252"},
      {"IBMPC whose letters are Latin-1", fileWithName("IBMPC", "Jos\xE9 M\xFCller Ren\xE9"),
       Charset::kWindows1252, "Jos\x82 M\x81ller Ren\x82", 0,
       "declared IBMPC, but its letters read as Latin-1; read as Windows-1252"},
      {"two Latin-1 letters are read value by value",
       fileWithName("MACINTOSH", "M\xFCller J\xF6rg"), Charset::kMacRoman, "M\x81ller J\x94rg", 0,
       "declared MACINTOSH, but the letters of 1 line are Latin-1 ones; read value by value: "
       "those as Windows-1252, the rest as MacRoman"},
      {"ANSEL that is UTF-8", fileWithName("ANSEL", "Jos\xC3\xA9"), Charset::kUtf8, "Jos\x82", 0,
       "declared ANSEL, but its bytes are UTF-8; read as UTF-8"},
      {"ASCII with bytes above 0x7F", fileWithName("ASCII", "M\xFCller"), Charset::kWindows1252,
       "M\x81ller", 0, "declared ASCII, but it holds bytes above 0x7F; read as Windows-1252"},
      {"ISO-8859-1 with control codes", fileWithName("ISO-8859-1", "\x80 \xE9"),
       Charset::kWindows1252, "? \x82", 1,
       "declared ISO-8859-1, but it holds bytes 0x80 to 0x9F, control codes there; read as "
       "Windows-1252"},
      {"a set ged2paf does not know", fileWithName("KOI8-R", "Ivan"), Charset::kUtf8, "Ivan", 0,
       "declared KOI8-R, a character set ged2paf does not know; read as UTF-8"},
  };
  for (const CharsetCase& c : cases) expectDecoded(c);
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
  EXPECT_EQ(gedimport::chooseCharset(utf16(text, false).substr(2)).charset, Charset::kUtf16Be);
  EXPECT_EQ(gedimport::chooseCharset(std::string("\0 HEAD\n", 7)).charset, Charset::kUtf8);
  // A character outside the basic plane comes as a surrogate pair and counts once.
  Decoded astral = decode(utf16(u"0 HEAD\n0 @I1@ INDI\n1 NAME a\U0001F600b\n1 SEX M\n", true));
  EXPECT_EQ(astral.name, "a?b");
  EXPECT_EQ(astral.replaced, 1u);
}

TEST(ImportCharset, ByteOrderMarkWinsOverTheDeclaration) {
  EXPECT_EQ(gedimport::chooseCharset("\xEF\xBB\xBF" + fileWithName("ANSEL", "x")).charset,
            Charset::kUtf8);
  EXPECT_EQ(gedimport::chooseCharset(fileWithName("ansel", "x")).charset, Charset::kAnsel);
  // Only the header is searched: a CHAR line in a later record is data.
  EXPECT_EQ(gedimport::chooseCharset("0 HEAD\n0 @N1@ NOTE\n1 CHAR ANSEL\n").charset,
            Charset::kUtf8);
}

TEST(ImportCharset, WhatIsNotGedcomIsRefused) {
  struct Refused {
    std::string bytes;
    std::string refusal;
  };
  const std::string notGedcom = "it is not a GEDCOM file (it does not begin with \"0 HEAD\")";
  const Refused cases[] = {
      {"", "the file is empty"},
      {"\xEF\xBB\xBF \r\n\n", "the file is empty"},
      {"PK\x03\x04 not a GEDCOM file\n0 HEAD\n", notGedcom},
      {"1 HEAD\n", notGedcom},
      {"0 HEADER\n", notGedcom},
      {"0 @H@ HEAD\n", notGedcom},
      {"<html>\n1 CHAR UTF-8\n0 HEAD\n", notGedcom},
      {"0 HEAD", ""},
      {"\xEF\xBB\xBF\n  0  head \n1 CHAR MACINTOSH\n", ""},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.bytes);
    gedimport::StringSource source(c.bytes);
    paf::PafWriter writer;
    gedimport::GedcomImport result = gedimport::importGedcom(source, writer);
    // A file that begins as GEDCOM is then refused as one without individuals.
    EXPECT_EQ(result.refusal,
              c.refusal.empty() ? "the file holds no individuals (INDI records), nothing to convert"
                                : c.refusal);
    EXPECT_EQ(result.warning, "");
  }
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

// Printable ASCII is passed by without decoding or encoding: the word-at-a-time
// test must tell every other byte at every place of a word and of the tail, and
// every set must read such bytes as themselves.
TEST(ImportCharset, PrintableAsciiReadsAsItselfAndIsToldByteByByte) {
  for (size_t length : {1, 7, 8, 9, 16, 23}) {
    for (size_t at = 0; at < length; ++at) {
      for (int byte = 0; byte < 256; ++byte) {
        std::string text(length, 'a');
        text[at] = static_cast<char>(byte);
        ASSERT_EQ(gedimport::isPrintableAscii(text), byte >= 0x20 && byte <= 0x7E)
            << length << " " << at << " " << byte;
      }
    }
  }
  EXPECT_TRUE(gedimport::isPrintableAscii(""));
  std::string printable;
  for (int c = 0x20; c <= 0x7E; ++c) printable.push_back(static_cast<char>(c));
  for (Charset charset : {Charset::kUtf8, Charset::kAscii, Charset::kAnsel, Charset::kCp437,
                          Charset::kCp850, Charset::kMacRoman, Charset::kLatin1, Charset::kLatin9,
                          Charset::kWindows1250, Charset::kWindows1252}) {
    SCOPED_TRACE(gedimport::charsetName(charset));
    for (paf::TextForm database : {paf::TextForm::kCp437, paf::TextForm::kUtf8}) {
      std::optional<gedimport::TextDecoder> decoder =
          gedimport::TextDecoder::make(charset, database);
      ASSERT_TRUE(decoder.has_value());
      EXPECT_EQ(decoder->decode(printable), printable);
      gedimport::TextEncoder encoder(decoder->form(), database);
      EXPECT_EQ(encoder.encode(printable), printable);
      EXPECT_EQ(encoder.replacedCount(), 0u);
    }
  }
  for (const char* name : {"KOI8-R", "iso-8859-2", "CP1251"}) {  // sets read byte by byte
    SCOPED_TRACE(name);
    std::optional<gedimport::NamedCharset> named = gedimport::namedCharset(name);
    ASSERT_TRUE(named.has_value());
    std::optional<gedimport::TextDecoder> decoder =
        gedimport::TextDecoder::make(*named, paf::TextForm::kUtf8);
    ASSERT_TRUE(decoder.has_value());
    EXPECT_EQ(decoder->decode(printable), printable);
  }
}

// The names ged2paf -c takes: those of the header's table (in any case), ANSEL, and
// whatever else iconv knows, read byte by byte only where ASCII stays single bytes.
TEST(ImportCharset, NamesOnTheCommandLine) {
  struct NameCase {
    const char* name;
    gedimport::Charset charset;
    const char* shown;
    bool stage;
  };
  const NameCase cases[] = {
      {"macintosh", gedimport::Charset::kMacRoman, "MacRoman", false},
      {" LATIN1 ", gedimport::Charset::kLatin1, "ISO-8859-1", false},
      {"ansel", gedimport::Charset::kAnsel, "ANSEL", false},
      {"IBM PC", gedimport::Charset::kCp437, "code page 437", false},
      {"utf8", gedimport::Charset::kUtf8, "UTF-8", false},
      {"iso-8859-2", gedimport::Charset::kNamed, "ISO-8859-2", false},
      {"KOI8-R", gedimport::Charset::kNamed, "KOI8-R", false},
      {"Shift_JIS", gedimport::Charset::kNamed, "SHIFT_JIS", true},
      {"UTF-16", gedimport::Charset::kNamed, "UTF-16", true},
      {"IBM037", gedimport::Charset::kNamed, "IBM037", true},  // EBCDIC: ASCII elsewhere
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<gedimport::NamedCharset> named = gedimport::namedCharset(c.name);
    ASSERT_TRUE(named.has_value());
    EXPECT_EQ(named->charset, c.charset);
    EXPECT_EQ(named->shown, c.shown);
    EXPECT_EQ(named->iconvStage, c.stage);
  }
  EXPECT_FALSE(gedimport::namedCharset("NO-SUCH-SET"));
  EXPECT_FALSE(gedimport::namedCharset(""));
}

// The rule of the letters: which of a file's main set and Windows-1252 each value
// reads in. Latin-1 letters among MacRoman or code page 437 text read as Latin-1;
// the declared set's own letters, its punctuation beside letters, and values the
// letters cannot decide stay in the main set.
TEST(ImportCharset, EachValueReadsInTheSetItsLettersFit) {
  using gedimport::LetterSet;
  struct LetterCase {
    const char* value;
    LetterSet main;
    bool other;  // reads in Windows-1252
  };
  const LetterCase cases[] = {
      {"J\xE4ger", LetterSet::kMacRoman, true},         // MacRoman "J‰ger"
      {"D\xFCsseldorf", LetterSet::kMacRoman, true},    // "D¸sseldorf"
      {"Floren\xE7o", LetterSet::kMacRoman, true},      // "FlorenÁo": a capital inside
      {"\xD6sterreich", LetterSet::kMacRoman, true},    // "÷sterreich"
      {"Ren\xE9 Gro\xDF", LetterSet::kMacRoman, true},  // "RenÈ Groﬂ"
      {"M\x9Fller", LetterSet::kMacRoman, false},       // MacRoman's "Müller"
      {"J\x8Ager", LetterSet::kMacRoman, false},        // "Jäger", not "JŠger"
      {"S\xCFur Stra\xA7"
       "e",
       LetterSet::kMacRoman, false},                                 // "Sœur Straße"
      {"\xD2Hans\xD3 Smith\xD0Jones", LetterSet::kMacRoman, false},  // “Hans” Smith–Jones
      {"\xC0qui\x8En?", LetterSet::kMacRoman, false},                // ¿quién?
      {"J\xD6RG", LetterSet::kMacRoman, false},             // capitals inside a word: undecided
      {"\xE4 \xFC", LetterSet::kMacRoman, false},           // no letter beside them
      {"M\xFC\xDFig", LetterSet::kMacRoman, true},          // "Müßig"; MacRoman "M¸ﬂig"
      {"\xE0\xE1 \xC9\xCD\xBB", LetterSet::kCp437, false},  // "αß ╔═╗": in no word
      {"M\x81ller", LetterSet::kCp437, false},              // code page 437's "Müller"
      {"M\xFCller", LetterSet::kCp437, true},               // "M³ller"
      {"Stra\xE1"
       "e",
       LetterSet::kCp437, false},  // "Straße" or "Straáe": equal
      {"M\x9Fller", LetterSet::kWindows1252, false},
  };
  for (const LetterCase& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(gedimport::readsBetterIn(LetterSet::kWindows1252, c.main, c.value), c.other);
    EXPECT_FALSE(gedimport::readsBetterIn(c.main, c.main, c.value));
  }
  // MacRoman main, and Windows-1252 main with MacRoman the other set.
  EXPECT_TRUE(gedimport::readsBetterIn(LetterSet::kMacRoman, LetterSet::kWindows1252, "J\x8Ager"));
  EXPECT_FALSE(gedimport::readsBetterIn(LetterSet::kMacRoman, LetterSet::kWindows1252, "J\xE4ger"));
}

// The survey counts the lines that read better in either set as the rule reads each
// value, wherever the pieces of the file end, and parts of it add up.
TEST(ImportCharset, TheLinesOfEachSetAreCountedWhereverThePiecesEnd) {
  using gedimport::LetterSet;
  const std::string text =
      "0 HEAD\n1 CHAR MACINTOSH\n1 NAME J\xE4ger\r\n2 PLAC D\xFCsseldorf\r1 NAME M\x9Fller\n"
      "1 NOTE \xD2Hans\xD3\n1 NOTE Floren\xE7o\n1 NOTE J\x8Ager und M\xFCller\n"
      "1 NOTE \xD6\n1 NOTE end caf\xE9";
  auto count = [](const std::vector<std::string>& pieces) {
    gedimport::ByteEvidence evidence;
    for (const std::string& piece : pieces) evidence.add(piece);
    evidence.finish();
    return std::pair(evidence.lines().betterInOther(LetterSet::kMacRoman),
                     evidence.lines().betterInSet(LetterSet::kMacRoman));
  };
  // By the rule, line by line: Jäger, Düsseldorf, Florenço and "end é" read better in
  // Windows-1252; Müller better in MacRoman; the rest equally.
  EXPECT_EQ(count({text}), std::pair(uint64_t{4}, uint64_t{1}));
  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round) {
    std::vector<std::string> pieces;
    for (size_t at = 0; at < text.size();) {
      size_t size = 1 + random() % 9;
      pieces.push_back(text.substr(at, size));
      at += size;
    }
    ASSERT_EQ(count(pieces), count({text})) << round;
  }
  // Parts cut at a line's start add up to the whole.
  size_t cut = text.find("1 NOTE Floren");
  gedimport::ByteEvidence first, second;
  first.add(text.substr(0, cut));
  first.finish();
  second.add(text.substr(cut));
  second.finish();
  first.merge(second);
  EXPECT_EQ(first.lines().betterInOther(LetterSet::kMacRoman), 4u);
  EXPECT_EQ(first.lines().betterInSet(LetterSet::kMacRoman), 1u);
}

// A file of two sets is read value by value, and says so; a file that is wholly in
// its declared set is read in it without a word.
TEST(ImportCharset, AFileOfTwoSetsIsReadValueByValue) {
  const CharsetCase cases[] = {
      {"MacRoman with Latin-1 values",
       "0 HEAD\n1 CHAR MACINTOSH\n0 @I1@ INDI\n1 NAME Hans /J\xE4ger/\n1 SEX M\n"
       "0 @I2@ INDI\n1 NAME Eva /M\x9Fller/\n1 NAME M\x9Fller\n",
       Charset::kMacRoman, "Hans /J\x84ger/", 0,
       "declared MACINTOSH, but the letters of 1 line are Latin-1 ones; read value by value: "
       "those as Windows-1252, the rest as MacRoman"},
      {"honest MacRoman",
       "0 HEAD\n1 CHAR MACINTOSH\n0 @I1@ INDI\n1 NAME Eva /M\x9Fller/\n1 SEX M\n"
       "1 NOTE \xD2Hans\xD3 Smith\xD0Jones, Stra\xA7"
       "e, \xC0qui\x8En?\n",
       Charset::kMacRoman, "Eva /M\x81ller/", 3},  // quotes and dash: none in code page 437
      {"Latin-1 with a MacRoman value",
       "0 HEAD\n1 CHAR MACINTOSH\n0 @I1@ INDI\n1 NAME Eva /J\x8Ager/\n1 SEX M\n"
       "1 NOTE M\xFCller J\xF6rg \xC5se B\xE4r\n",
       Charset::kWindows1252, "Eva /J\x84ger/", 0,
       "declared MACINTOSH, but its letters read as Latin-1; read as Windows-1252, except 1 line "
       "whose letters are MacRoman ones, read as MacRoman"},
      {"code page 850 with a Latin-1 value", fileWithName("CP850", "M\xFCller"), Charset::kCp850,
       "M\x81ller", 0,
       "declared CP850, but the letters of 1 line are Latin-1 ones; read value by value: those "
       "as Windows-1252, the rest as code page 850"},
  };
  for (const CharsetCase& c : cases) expectDecoded(c);
}

// UTF-16 or UTF-32 read through iconv (a set named with -c): a unit that does not
// decode is one U+FFFD, and the text after it reads as it would without it.
TEST(ImportCharset, AFaultInASetReadAsAStreamSkipsOneCodeUnit) {
  auto units = [](const std::u32string& text, size_t size, bool little, bool mark) {
    std::string bytes;
    std::u32string all = mark ? U"\uFEFF" + text : text;
    for (char32_t code : all) {
      std::vector<uint32_t> pieces;
      if (size == 2 && code > 0xFFFF) {
        pieces = {0xD800 + ((code - 0x10000) >> 10), 0xDC00 + ((code - 0x10000) & 0x3FF)};
      } else {
        pieces = {code};
      }
      for (uint32_t unit : pieces) {
        for (size_t k = 0; k < size; ++k) {
          size_t shift = 8 * (little ? k : size - 1 - k);
          bytes.push_back(static_cast<char>((unit >> shift) & 0xFF));
        }
      }
    }
    return bytes;
  };
  struct StreamCase {
    const char* name;
    size_t unit;
    bool little, mark;
  };
  const StreamCase cases[] = {
      {"UTF-16LE", 2, true, false}, {"UTF-16BE", 2, false, false}, {"UTF-16", 2, false, true},
      {"UTF-32LE", 4, true, false}, {"UTF-32BE", 4, false, false},
  };
  const std::u32string text = U"0 HEAD\n1 NAME A\U0001F600" + std::u32string(1, 0xD800) +
                              U"b \u00E9" + std::u32string(1, 0xDC00) + U"\n0 TRLR\n";
  for (const StreamCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = units(text, c.unit, c.little, c.mark) + std::string(c.unit - 1, 'x');
    gedimport::StringSource source(bytes);
    gedimport::Utf8OfIconvSource utf8(source, c.name);
    std::string read;
    char buffer[7];  // small reads: the faults fall across them
    while (size_t got = utf8.read(buffer, sizeof buffer)) read.append(buffer, got);
    // A lone surrogate of UTF-16 is two units of UTF-32 here: each is one fault.
    EXPECT_EQ(read,
              "0 HEAD\n1 NAME A\xF0\x9F\x98\x80\xEF\xBF\xBD"
              "b \xC3\xA9\xEF\xBF\xBD\n0 TRLR\n"
              "\xEF\xBF\xBD");
  }
}

}  // namespace
