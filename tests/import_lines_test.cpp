// GEDCOM lines as the importer reads them: malformed lines listed by number (the
// first hundred kept, all counted), the level rule, tags upper-cased, line ends of
// every kind, the escapes of at signs in GEDCOM 5 and GEDCOM 7 files, pointers, the
// records as trees of their lines, and lines too long to be held.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "import/input/gedcom_lines.h"
#include "import/input/line_reader.h"
#include "import/survey/survey_records.h"
#include "import_nodes.h"

namespace {

using importtest::readLines;
using importtest::recordTrees;

TEST(ImportLines, MalformedLinesAreListedWithTheirNumbers) {
  const std::string text =
      "0 HEAD\n1 CHAR ASCII\nx NAME Bad\n\n0 @I1@ INDI\n1 BIRT\n3 DATE 1850\n1\n"
      "1 NA-ME Bad\n1 @X INDI\n   1 name Good /Name/\r\n2 GIVN Good\r1 SEX M\n" +
      std::string("1 ") + std::string(256, 'T') + "\n0 TRLR";
  importtest::ReadLines read = readLines(text);
  ASSERT_EQ(read.malformed.count, 6u);
  const std::vector<uint64_t> numbers = {3, 7, 8, 9, 10, 14};
  const std::vector<std::string> reasons = {"no level number",        "level jumps too deep",
                                            "no tag after the level", "bad character in the tag",
                                            "bad cross-reference",    "tag too long"};
  for (size_t i = 0; i < numbers.size(); ++i) {
    EXPECT_EQ(read.malformed.first[i].lineNumber, numbers[i]);
    EXPECT_EQ(read.malformed.first[i].reason, reasons[i]);
  }
  auto trees = recordTrees(text);
  ASSERT_EQ(trees.size(), 3u);
  EXPECT_EQ(trees[2]->root().tag(), "TRLR");
  EXPECT_EQ(trees[2]->root().lineNumber(), 15u);
  const gedimport::GedcomNode& person = trees[1]->root();
  EXPECT_EQ(person.xref(), "@I1@");
  std::vector<const gedimport::GedcomNode*> lines;
  for (const gedimport::GedcomNode& line : person.children()) lines.push_back(&line);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1]->tag(), "NAME");
  EXPECT_EQ(lines[1]->value(), "Good /Name/");
  EXPECT_EQ(lines[1]->child("GIVN")->value(), "Good");
  EXPECT_EQ(lines[1]->child("SURN"), nullptr);
  EXPECT_EQ(lines[2]->lineNumber(), 13u);
  EXPECT_FALSE(person.child("BIRT")->children().begin() != person.child("BIRT")->children().end());

  importtest::ReadLines orphan = readLines("1 NAME Orphan\n");
  EXPECT_EQ(orphan.malformed.count, 1u);
  EXPECT_STREQ(orphan.malformed.first[0].reason, "no record of level 0 before it");
  EXPECT_TRUE(orphan.lines.empty());
  EXPECT_TRUE(readLines("").lines.empty());
}

TEST(ImportLines, OnlyTheFirstMalformedLinesAreKept) {
  std::string text = "0 HEAD\n";
  for (int i = 0; i < 250; ++i) text += "bad\n";
  importtest::ReadLines read = readLines(text);
  EXPECT_EQ(read.malformed.count, 250u);
  ASSERT_EQ(read.malformed.first.size(), gedimport::kKeptMalformedLines);
  EXPECT_EQ(read.malformed.first.back().lineNumber, 101u);
}

// A malformed line takes every line under it along (each line deeper than its level,
// up to the next of its level or above), so that none of them joins the record or
// event before it; a line whose level cannot be read stands for level 0. Each case
// is a person (I1) and what follows him: which lines are read, and the malformed
// lines with the lines under each.
TEST(ImportLines, TheLinesUnderAMalformedLineGoWithIt) {
  struct UnderCase {
    const char* after;      // after "0 HEAD\n0 @I1@ INDI\n1 DEAT\n2 DATE 1900\n"
    const char* read;       // the tags of the lines read after those, by level
    const char* malformed;  // "line:under" of each malformed line
  };
  const UnderCase cases[] = {
      {"0 @I 2@ INDI\n1 BIRT\n2 DATE 2010\n2 PLAC P\n1 NOTE Secret\n0 @I3@ INDI\n", "0INDI", "5:4"},
      {"0 @I2@ IN?DI\n1 BIRT\n2 DATE 2010\n1 NOTE Secret\n0 TRLR\n", "0TRLR", "5:3"},
      {"0 @I2@\n1 BIRT\n2 PLAC P\n0 TRLR\n", "0TRLR", "5:2"},
      {"1 B!RT\n2 PLAC P\n3 MAP\n1 BURI\n2 PLAC Q\n", "1BURI 2PLAC", "5:2"},
      // A line deeper than the level rule allows takes its own lines along.
      {"4 DATE 1901\n5 TIME 10:00\n1 SEX M\n", "1SEX", "5:1"},
      // No level at all: the rest of the record goes; the next record is read.
      {"@I2@ INDI\n1 BIRT\n2 DATE 2010\n0 @I3@ INDI\n1 SEX M\n", "0INDI 1SEX", "5:2"},
      // Within lines skipped, a line without a level goes on to the next record.
      {"1 B!RT\nno level\n1 SEX M\n0 TRLR\n", "0TRLR", "5:0 6:1"},
      // Empty lines are not counted; a malformed line right after one is on its own.
      {"1 B!RT\n\n2 PLAC P\n1 B?RT\n1 SEX M\n", "1SEX", "5:1 8:0"},
      // A line too long to be held is skipped with the lines under it.
      {"1 NOTE @LONG@\n2 CONT more\n1 SEX M\n", "1SEX", "5:1"},
  };
  const std::string before = "0 HEAD\n0 @I1@ INDI\n1 DEAT\n2 DATE 1900\n";
  const std::string huge(gedimport::kLongestLine + 1, 'x');
  for (const UnderCase& c : cases) {
    SCOPED_TRACE(c.after);
    std::string after = c.after;
    if (size_t at = after.find("@LONG@"); at != std::string::npos) after.replace(at, 6, huge);
    importtest::ReadLines read = readLines(before + after);
    std::string tags;
    for (size_t i = 4; i < read.lines.size(); ++i) {
      tags += (tags.empty() ? "" : " ") + std::to_string(read.lines[i].level) + read.lines[i].tag;
    }
    std::string malformed;
    for (const gedimport::MalformedLine& line : read.malformed.first) {
      malformed += (malformed.empty() ? "" : " ") + std::to_string(line.lineNumber) + ":" +
                   std::to_string(line.linesUnder);
    }
    EXPECT_EQ(tags, c.read);
    EXPECT_EQ(malformed, c.malformed);
    uint64_t under = 0;
    for (const gedimport::MalformedLine& line : read.malformed.first) under += line.linesUnder;
    EXPECT_EQ(read.malformed.linesUnder, under);
    // The person before keeps his own lines only.
    auto trees = recordTrees(before + after);
    ASSERT_GE(trees.size(), 2u);
    std::string his;
    for (const gedimport::GedcomNode& node : trees[1]->root().children()) his += node.tag();
    EXPECT_EQ(his.substr(0, 4), "DEAT");
    EXPECT_EQ(trees[1]->root().child("DEAT")->child("PLAC"), nullptr);
    EXPECT_EQ(trees[1]->root().child("NOTE"), nullptr);
    EXPECT_EQ(trees[1]->root().child("BIRT"), nullptr);
  }
}

// The malformed lines of parts read on their own join as those of one reading.
TEST(ImportLines, MalformedLinesOfPartsJoinInOrder) {
  const std::string first = "0 HEAD\n0 INDI\n1 B!RT\n2 PLAC P\n";
  const std::string second = "0 @I 2@ INDI\n1 NAME A\n1 SEX M\n0 TRLR\n";
  gedimport::MalformedLines joined = readLines(first).malformed;
  joined.append(readLines(second).malformed, 4);
  gedimport::MalformedLines whole = readLines(first + second).malformed;
  ASSERT_EQ(joined.first.size(), whole.first.size());
  for (size_t i = 0; i < whole.first.size(); ++i) {
    EXPECT_EQ(joined.first[i].lineNumber, whole.first[i].lineNumber);
    EXPECT_EQ(joined.first[i].linesUnder, whole.first[i].linesUnder);
  }
  EXPECT_EQ(joined.count, 2u);
  EXPECT_EQ(joined.linesUnder, 3u);
}

struct EscapeCase {
  const char* label;
  const char* version;  // GEDC.VERS of the header; empty for none
  const char* value;
  const char* read;
  bool pointer;
};

TEST(ImportLines, AtSignsAreUnescapedByTheFileVersion) {
  const EscapeCase cases[] = {
      {"5.5.1: every doubled at sign", "5.5.1", "mail a@@b.org or @@home", "mail a@b.org or @home",
       false},
      {"5.5.1: a single at sign stays", "5.5.1", "a@b.org", "a@b.org", false},
      {"no version reads as 5.5.1", "", "x@@y", "x@y", false},
      {"7.0: only the leading one", "7.0", "@@me and a@@b", "@me and a@@b", false},
      {"7.0: inside a value, as written", "7.0", "a@@b", "a@@b", false},
      {"7.1 like 7.0", "7.1", "@@x", "@x", false},
      {"a pointer", "7.0", "@I1@", "@I1@", true},
      {"an escaped pointer is text (7)", "7.0", "@@I1@", "@I1@", false},
      {"an escaped pointer is text (5)", "5.5.1", "@@I1@", "@I1@", false},
      {"a calendar escape is no pointer", "5.5.1", "@#DJULIAN@", "@#DJULIAN@", false},
      {"VOID", "7.0", "@VOID@", "@VOID@", true},
  };
  for (const EscapeCase& c : cases) {
    SCOPED_TRACE(c.label);
    std::string head = "0 HEAD\n";
    if (*c.version != '\0') head += "1 GEDC\n2 VERS " + std::string(c.version) + "\n";
    importtest::ReadLines read =
        readLines(head + "0 @N1@ NOTE " + c.value + "\n1 CONT " + c.value + "\n");
    ASSERT_GE(read.lines.size(), 2u);
    EXPECT_EQ(read.version7, std::string(c.version).substr(0, 1) == "7");
    for (size_t i = read.lines.size() - 2; i < read.lines.size(); ++i) {
      EXPECT_EQ(read.lines[i].value, c.read);
      EXPECT_EQ(read.lines[i].pointer, c.pointer);
    }
    EXPECT_EQ(read.lines[read.lines.size() - 2].voidPointer, std::string(c.value) == "@VOID@");
  }
}

TEST(ImportLines, TagsAndLineEnds) {
  const std::string text =
      "0 head\r\n1 _myTag  two  blanks \r0 @F1@ fam\n1 chil @I1@\n\n\n0 TRLR\r\n";
  auto trees = recordTrees(text);
  ASSERT_EQ(trees.size(), 3u);
  EXPECT_EQ(trees[0]->root().tag(), "HEAD");
  const gedimport::GedcomNode* custom = trees[0]->root().child("_MYTAG");
  ASSERT_NE(custom, nullptr);
  EXPECT_EQ(custom->value(), " two  blanks ");  // only the one blank after the tag goes
  EXPECT_EQ(gedimport::trimmed(custom->value()), "two  blanks");
  EXPECT_EQ(trees[1]->root().tag(), "FAM");
  EXPECT_TRUE(trees[1]->root().child("CHIL")->isPointer());
  EXPECT_EQ(trees[2]->root().lineNumber(), 7u);
  EXPECT_EQ(readLines(text).malformed.count, 0u);
}

// Every tag the importer reads has its number, and no other tag has one: all words of
// four capitals (the table of those is hashed) and the tags of other lengths.
TEST(ImportLines, OnlyTheTagsReadHaveNumbers) {
  using gedimport::TagId;
  const std::map<std::string, TagId> known = {
      {"HEAD", TagId::kHead}, {"INDI", TagId::kIndi},     {"FAM", TagId::kFam},
      {"NOTE", TagId::kNote}, {"SNOTE", TagId::kSnote},   {"RESN", TagId::kResn},
      {"NAME", TagId::kName}, {"TITL", TagId::kTitl},     {"SEX", TagId::kSex},
      {"BIRT", TagId::kBirt}, {"CHR", TagId::kChr},       {"DEAT", TagId::kDeat},
      {"BURI", TagId::kBuri}, {"CREM", TagId::kCrem},     {"MARR", TagId::kMarr},
      {"GIVN", TagId::kGivn}, {"SURN", TagId::kSurn},     {"SPFX", TagId::kSpfx},
      {"NSFX", TagId::kNsfx}, {"NPFX", TagId::kNpfx},     {"DATE", TagId::kDate},
      {"PLAC", TagId::kPlac}, {"PHRASE", TagId::kPhrase}, {"FAMS", TagId::kFams},
      {"FAMC", TagId::kFamc}, {"HUSB", TagId::kHusb},     {"WIFE", TagId::kWife},
      {"CHIL", TagId::kChil}, {"CONT", TagId::kCont},     {"CONC", TagId::kConc},
      {"PEDI", TagId::kPedi}, {"_FREL", TagId::kFrel},    {"_MREL", TagId::kMrel}};
  std::string word(4, 'A');
  for (int i = 0; i < 26 * 26 * 26 * 26; ++i) {
    for (int k = 0, rest = i; k < 4; ++k, rest /= 26) word[k] = static_cast<char>('A' + rest % 26);
    auto found = known.find(word);
    ASSERT_EQ(gedimport::tagIdOf(word), found == known.end() ? TagId::kOther : found->second)
        << word;
  }
  for (const auto& [name, id] : known) EXPECT_EQ(gedimport::tagIdOf(name), id) << name;
  for (const char* other :
       {"", "F", "FA", "FAMX", "fam", "SNOTES", "PHRAS", "_FRE", "HEAD ", "\x80HEA"}) {
    EXPECT_EQ(gedimport::tagIdOf(other), TagId::kOther) << other;
  }
}

// A reading that passes over the lines of level 2 and deeper, and one that also
// passes over the lines of level 1 but those of some tags (as the survey does),
// find the same malformed lines, with the same lines under them, the same version,
// and read every line they want as a full reading does: on hand-made files and on
// random mixes of well-formed, malformed, deep and header lines.
TEST(ImportLines, PassingOverDeepLinesFindsWhatAFullReadingFinds) {
  struct Reading {
    std::vector<std::string> lines;  // those read (kLine), with all they hold
    std::vector<std::string> results;
    gedimport::MalformedLines malformed;
    bool version7 = false;
  };
  auto expectSameReading = [](const Reading& full, const Reading& passing,
                              const std::string& label) {
    EXPECT_EQ(passing.lines, full.lines) << label;
    EXPECT_EQ(passing.results, full.results) << label;
    EXPECT_EQ(passing.version7, full.version7) << label;
    EXPECT_EQ(passing.malformed.count, full.malformed.count) << label;
    EXPECT_EQ(passing.malformed.linesUnder, full.malformed.linesUnder) << label;
    ASSERT_EQ(passing.malformed.first.size(), full.malformed.first.size()) << label;
    for (size_t i = 0; i < full.malformed.first.size(); ++i) {
      EXPECT_EQ(passing.malformed.first[i].lineNumber, full.malformed.first[i].lineNumber) << label;
      EXPECT_STREQ(passing.malformed.first[i].reason, full.malformed.first[i].reason) << label;
      EXPECT_EQ(passing.malformed.first[i].linesUnder, full.malformed.first[i].linesUnder) << label;
    }
  };
  enum class Mode { kFull, kDeep, kTags };
  // The lines of level 1 that the reading by tags wants.
  auto wantedAtLevel1 = [](const gedimport::GedcomLine& line) {
    return line.tag == "RESN" || line.tag == "NOTE" || line.tag == "SNOTE";
  };
  auto read = [&](std::string text, Mode mode, bool byTags) {
    gedimport::StringSource source(text);
    gedimport::LineReader reader(source);
    gedimport::LineParser parser;
    if (mode == Mode::kDeep) parser.passOverFrom(2);
    if (mode == Mode::kTags) parser.passOverFrom(2, gedimport::kSurveyTagsAtLevel1);
    gedimport::RawLine raw;
    gedimport::GedcomLine line;
    Reading reading;
    while (reader.next(raw)) {
      gedimport::LineResult result = parser.parse(raw, line);
      bool read = result == gedimport::LineResult::kLine;
      bool unwanted =
          read && (line.level >= 2 || (byTags && line.level == 1 && !wantedAtLevel1(line)));
      if (result == gedimport::LineResult::kPassedOver || unwanted) {
        reading.results.push_back("not wanted");
      } else {
        reading.results.push_back(std::to_string(static_cast<int>(result)));
      }
      if (!read || unwanted) continue;
      reading.lines.push_back(std::to_string(line.number) + ' ' + std::to_string(line.level) + ' ' +
                              std::string(line.xref) + ' ' + std::string(line.tag) + ' ' +
                              std::string(line.value) + (line.escaped ? " escaped" : ""));
    }
    reading.malformed = parser.malformed();
    reading.version7 = parser.isVersion7();
    return reading;
  };
  auto expectSame = [&](const std::string& text, const std::string& label) {
    expectSameReading(read(text, Mode::kFull, false), read(text, Mode::kDeep, false), label);
    expectSameReading(read(text, Mode::kFull, true), read(text, Mode::kTags, true),
                      label + " by tags");
  };
  std::vector<std::string> files = {
      "0 HEAD\n1 GEDC\n2 VERS 7.0\n0 @I1@ INDI\n1 NOTE @@x\n2 CONT a@@b\n0 TRLR\n",
      "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n0 @I1@ INDI\n1 BIRT\n3 DATE 1850\n2 DATE\n"
      "2 PLAC x\n3 MAP\n4 LATI N1\n1 NAME a\n2 GIVN\n0 TRLR",
      "0 HEAD\n0 @I1@ INDI\n1 x\n2 DATE 1\n3 TIME 2\n1 SEX M\n2 DATE 3\n",
      "2 DATE orphan\n0 HEAD\n1 CHAR UTF-8\n2 DATE 1\n2 date 2\n2 @X@ DATE\n22 DATE\n"
      "2 DATE\t3\n2  DATE\n2 DATEX\n2 DATE@\n9 DATE\n",
  };
  std::string tooLong = "0 HEAD\n0 @I1@ INDI\n1 BIRT\n2 DATE ";
  tooLong.append(gedimport::kLongestLine + 5, 'y');
  tooLong.append("\n3 DATE\n2 DATE 1\n1 SEX F\n");
  files.push_back(tooLong);
  for (size_t i = 0; i < files.size(); ++i) expectSame(files[i], "file " + std::to_string(i));
  const std::vector<std::string> pieces = {"0 HEAD",
                                           "0 @I1@ INDI",
                                           "0 @F1@ FAM",
                                           "0 TRLR",
                                           "1 GEDC",
                                           "2 VERS 7.0",
                                           "2 VERS 5.5",
                                           "1 NAME a /b/",
                                           "2 GIVN a",
                                           "2 DATE 1 JAN 1900",
                                           "3 TIME 1",
                                           "4 DATE",
                                           "2 date x",
                                           "1 NOTE @N1@",
                                           "2 CONT @@a",
                                           "x DATE",
                                           "2 NA-ME",
                                           "1",
                                           "3 PHRASE",
                                           "2 PLAC",
                                           "2 @X@ DATE",
                                           "",
                                           "  2 DATE",
                                           "5 DATE 5",
                                           "1 RESN confidential",
                                           "1 SEX M",
                                           "1 CHAN",
                                           "1 NOTE a note",
                                           "1 SNOTE @N1@",
                                           "1 _UID 1",
                                           "1 sex F",
                                           "0 @N1@ NOTE x"};
  std::mt19937 random(31);
  for (int trial = 0; trial < 400; ++trial) {
    std::string text;
    for (int n = static_cast<int>(random() % 40); n > 0; --n) {
      text += pieces[random() % pieces.size()];
      text += random() % 7 == 0 ? "\r\n" : "\n";
    }
    expectSame(text, "trial " + std::to_string(trial));
  }
}

// A line longer than the reader holds is read through and reported once, at its
// number, whatever ends it and wherever the reads of the source cut it.
TEST(ImportLines, ALineTooLongIsReadThroughWithoutBeingHeld) {
  const std::string huge(3 * gedimport::kLongestLine + 17, 'x');
  for (const char* end : {"\n", "\r\n", "\r", ""}) {
    SCOPED_TRACE(testing::PrintToString(std::string(end)));
    std::string text = "0 HEAD\n1 NOTE " + huge + end + "1 NOTE after\r0 TRLR\n";
    if (*end == '\0') text = "0 HEAD\n1 NOTE " + huge;
    importtest::ReadLines read = readLines(text);
    ASSERT_EQ(read.malformed.count, 1u);
    EXPECT_EQ(read.malformed.first[0].lineNumber, 2u);
    EXPECT_STREQ(read.malformed.first[0].reason, "line too long");
    if (*end == '\0') continue;
    ASSERT_EQ(read.lines.size(), 3u);
    EXPECT_EQ(read.lines[1].value, "after");
    EXPECT_EQ(read.lines[2].number, 4u);
  }
  // A line of exactly the longest length is held.
  std::string longest = "1 NOTE " + std::string(gedimport::kLongestLine - 7, 'y');
  importtest::ReadLines held = readLines("0 HEAD\n" + longest + "\n");
  EXPECT_EQ(held.malformed.count, 0u);
  ASSERT_EQ(held.lines.size(), 2u);
  EXPECT_EQ(held.lines[1].value.size(), gedimport::kLongestLine - 7);
}

// A source that hands out its bytes in pieces of the sizes it is given in turn, as
// a pipe or an inflating archive may.
class PiecedSource : public gedimport::ByteSource {
 public:
  PiecedSource(std::string bytes, std::vector<size_t> pieces)
      : bytes_(std::move(bytes)), pieces_(std::move(pieces)) {}
  size_t read(char* buffer, size_t size) override {
    size_t n = std::min({size, pieces_[next_++ % pieces_.size()], bytes_.size() - at_});
    std::memcpy(buffer, bytes_.data() + at_, n);
    at_ += n;
    return n;
  }
  bool rewind() override {
    at_ = 0;
    return true;
  }

 private:
  std::string bytes_;
  std::vector<size_t> pieces_;
  size_t at_ = 0, next_ = 0;
};

// The lines as the plain rule makes them: each ends at CR LF, LF or CR, and the
// bytes after the last line end are a line when there are any.
std::vector<std::string> plainLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r' && bytes[i] != '\n') {
      line += bytes[i];
      continue;
    }
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    lines.push_back(line);
    line.clear();
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// Random mixtures of line ends (LF and CR far apart, close together, CR LF cut by
// the end of a read), read in pieces of every size, give the plain rule's lines.
TEST(ImportLines, EveryLineEndIsFoundWhereverTheReadsCutTheBytes) {
  std::mt19937 random(21);
  for (int trial = 0; trial < 300; ++trial) {
    std::string bytes;
    size_t length = random() % 400;
    const char* alphabet = trial % 3 == 0 ? "ab\r\n" : trial % 3 == 1 ? "abcdefgh\n" : "abcd\r";
    size_t letters = std::strlen(alphabet);
    for (size_t i = 0; i < length; ++i) bytes += alphabet[random() % letters];
    if (trial % 5 == 0) bytes = "\xEF\xBB\xBF" + bytes;  // a mark, passed over
    std::vector<size_t> pieces = {1 + random() % 7, 1 + random() % 64, 1 + random() % 3};
    PiecedSource source(bytes, pieces);
    gedimport::LineReader reader(source);
    gedimport::RawLine raw;
    std::vector<std::string> read;
    while (reader.next(raw)) {
      EXPECT_EQ(raw.number, read.size() + 1);
      read.emplace_back(raw.text, raw.size);
    }
    EXPECT_EQ(read, plainLines(trial % 5 == 0 ? bytes.substr(3) : bytes)) << trial;
  }
}

}  // namespace
