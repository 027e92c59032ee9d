// The survey of a regular file read in parts on threads against the survey of one
// reading of the same bytes (from memory, which is never read in parts): with the
// policy ged2paf runs with, files of 20 MB and more in which the lines the survey
// reads (records, RESN, note pointers), malformed lines, lines longer than a part's
// search window, bytes above 0x7F and escaped at signs stand everywhere, with LF or
// CR LF ends, a byte-order mark, GEDCOM 5 or 7, and files that must be read in one
// reading (no LF, a long header); with a policy that cuts small files at every
// record, files of every odd shape. Also where the parts begin (the file's and the
// policy's, never the machine's), and the note records an individual names, which the
// survey marks when they came before him.
#include <gtest/gtest.h>

#include <string>

#include "import/input/byte_source.h"
#include "import/survey/survey.h"
#include "import/survey/survey_parts.h"
#include "support/e2e.h"

namespace {

using gedimport::PartsPolicy;
using gedimport::Survey;

struct Shape {
  const char* name;
  const char* end;  // of every line
  bool mark, version7;
};

// Records of every kind, some of them odd, to about size bytes.
std::string largeFile(const Shape& shape, size_t size) {
  std::string text = shape.mark ? "\xEF\xBB\xBF" : "";
  auto line = [&](const std::string& content) { text += content + shape.end; };
  line("0 HEAD");
  line("1 CHAR UTF-8");
  line("1 GEDC");
  line(shape.version7 ? "2 VERS 7.0" : "2 VERS 5.5.1");
  for (int i = 1; text.size() < size; ++i) {
    std::string n = std::to_string(i);
    line("0 @N" + n + "@ NOTE note " + n);
    line("0 @I" + n + "@ INDI");
    line("1 NAME J\xC3\xB8rgen /Smed/");
    if (i % 5 == 0) line("1 RESN confidential");
    line("1 NOTE @N" + std::to_string(i + (i % 3 == 0 ? 7 : -1)) + "@");  // before and after
    line("1 SNOTE @@N" + n + "@");  // an escaped at sign: text, or (GEDCOM 7) a pointer
    if (i % 1201 == 0) line("3 DATE level jumps");
    if (i % 1301 == 0) line("1 @bad INDI");
    if (i % 2003 == 0) line("2 NOTE " + std::string(70000 + i % 5, 'x'));  // past a window
    if (i % 17 == 0) line("");
    if (i % 40009 == 0) line("1 NOTE " + std::string(1100000, 'y'));  // too long to be held
    if (i % 23 == 0) line("2 NOTE \xE9t\xE9 stray bytes");
    if (i % 1409 == 0) line("\xE9t\xE9 no level");
    if (i % 31 == 0) line("2 NOTE M\x9Fller");  // a MacRoman letter
    line("0 @F" + n + "@ FAM");
    line("1 HUSB @I" + n + "@");
    if (i % 29 == 0) line("0 SOUR no xref");
  }
  line("0 TRLR");
  return text;
}

void expectSameSurvey(const Survey& parts, const Survey& once) {
  EXPECT_EQ(parts.declaration.charset, once.declaration.charset);
  EXPECT_EQ(parts.declaration.version7, once.declaration.version7);
  EXPECT_EQ(parts.evidence.utf8().sequences, once.evidence.utf8().sequences);
  EXPECT_EQ(parts.evidence.utf8().strayBytes, once.evidence.utf8().strayBytes);
  EXPECT_EQ(parts.evidence.holdsControlCodes(), once.evidence.holdsControlCodes());
  for (int byte = 0x80; byte < 0x100; ++byte) {
    ASSERT_EQ(parts.evidence.besideLetter(static_cast<unsigned char>(byte)),
              once.evidence.besideLetter(static_cast<unsigned char>(byte)));
  }
  EXPECT_EQ(parts.malformed.count, once.malformed.count);
  ASSERT_EQ(parts.malformed.first.size(), once.malformed.first.size());
  for (size_t i = 0; i < once.malformed.first.size(); ++i) {
    EXPECT_EQ(parts.malformed.first[i].lineNumber, once.malformed.first[i].lineNumber);
    EXPECT_STREQ(parts.malformed.first[i].reason, once.malformed.first[i].reason);
    EXPECT_EQ(parts.malformed.first[i].linesUnder, once.malformed.first[i].linesUnder);
  }
  EXPECT_EQ(parts.malformed.linesUnder, once.malformed.linesUnder);
  for (auto set : {gedimport::LetterSet::kMacRoman, gedimport::LetterSet::kCp437,
                   gedimport::LetterSet::kCp850}) {
    EXPECT_EQ(parts.evidence.lines().betterInOther(set), once.evidence.lines().betterInOther(set));
    EXPECT_EQ(parts.evidence.lines().betterInSet(set), once.evidence.lines().betterInSet(set));
  }
  EXPECT_EQ(parts.individuals, once.individuals);
  EXPECT_EQ(parts.families, once.families);
  EXPECT_EQ(parts.noteRecords, once.noteRecords);
  EXPECT_EQ(parts.personXrefs, once.personXrefs);
  EXPECT_EQ(parts.namedNotes, once.namedNotes);
  for (const std::string& xref : once.personXrefs) {
    ASSERT_EQ(parts.people.find(xref), once.people.find(xref));
  }
  for (uint32_t i = 1; i <= once.families; ++i) {
    std::string xref = "@F" + std::to_string(i) + "@";
    ASSERT_EQ(parts.familyNumbers.find(xref), once.familyNumbers.find(xref));
  }
}

// The large files hold lines that read better in another set and lines under
// malformed ones, so that the comparison above meets them.
void expectOddLines(const Survey& once) {
  EXPECT_GT(once.evidence.lines().betterInOther(gedimport::LetterSet::kMacRoman), 0u);
  EXPECT_GT(once.evidence.lines().betterInSet(gedimport::LetterSet::kMacRoman), 0u);
  EXPECT_GT(once.malformed.linesUnder, 0u);
}

Survey surveyOf(gedimport::ByteSource& source, gedimport::Mark mark,
                const PartsPolicy& policy = {}) {
  Survey survey;
  EXPECT_TRUE(gedimport::surveyFile(source, mark, policy, survey));
  return survey;
}

TEST(SurveyParts, ASurveyInPartsIsTheSurveyOfOneReading) {
  const Shape shapes[] = {{"LF", "\n", false, false},
                          {"CR LF, mark", "\r\n", true, false},
                          {"GEDCOM 7", "\n", false, true},
                          {"CR only (read in one reading)", "\r", false, false}};
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    std::string text = largeFile(shape, 24u << 20);
    testsupport::ScratchDir dir;
    dir.write("large.ged", text);
    gedimport::InputOpening file = gedimport::openInput(dir.file("large.ged"));
    ASSERT_NE(file.source, nullptr);
    gedimport::Mark mark = shape.mark ? gedimport::Mark::kUtf8 : gedimport::Mark::kNone;
    gedimport::StringSource memory(text);
    Survey once = surveyOf(memory, mark);
    ASSERT_GT(once.individuals, 65535u);  // beyond what a database holds: counted on
    ASSERT_GT(once.malformed.count, 100u);
    expectOddLines(once);
    expectSameSurvey(surveyOf(*file.source, mark), once);
    Survey parts;
    EXPECT_EQ(gedimport::surveyInParts(*file.source, mark, PartsPolicy(), parts),
              std::string(shape.end) != "\r");
  }
}

// A header that runs past the first part's share and the search beyond it leaves the
// file to one reading, which gives the same survey.
TEST(SurveyParts, ALongHeaderIsReadInOneReading) {
  std::string text = "0 HEAD\n1 CHAR UTF-8\n";
  while (text.size() < (12u << 20)) text += "1 NOTE " + std::string(1000, 'h') + "\n";
  text += largeFile({"LF", "\n", false, false}, 12u << 20).substr(7);
  testsupport::ScratchDir dir;
  dir.write("header.ged", text);
  gedimport::InputOpening file = gedimport::openInput(dir.file("header.ged"));
  ASSERT_NE(file.source, nullptr);
  bool version7 = false;
  EXPECT_TRUE(gedimport::partBeginnings(*file.source, PartsPolicy(), version7).empty());
  gedimport::StringSource memory(text);
  Survey once = surveyOf(memory, gedimport::Mark::kNone);
  expectOddLines(once);
  expectSameSurvey(surveyOf(*file.source, gedimport::Mark::kNone), once);
}

// The note records an individual names after they came are marked, however many
// times he names them (each is kept once); those he names before they come, and those
// of an individual who withholds his details, are not (the second pass marks the
// first kind as it reads him).
TEST(SurveyRecords, NotesNamedAfterTheyCameAreMarked) {
  struct Case {
    const char* name;
    int behind, ahead;
  } cases[] = {{"a few ahead", 3, 1000}, {"many behind, many ahead", 2000000, 900000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = "0 HEAD\n1 CHAR UTF-8\n0 @N1@ NOTE before\n0 @I1@ INDI\n";
    for (int i = 0; i < c.behind; ++i) text += "1 NOTE @N1@\n";
    for (int i = 0; i < c.ahead; ++i) text += "1 NOTE @N2@\n";
    text += "0 @I2@ INDI\n1 NOTE @N1@\n1 RESN confidential\n";  // withholds: names none
    text += "0 @N2@ NOTE after\n0 @N3@ NOTE after\n0 TRLR\n";
    gedimport::StringSource memory(text);
    Survey survey = surveyOf(memory, gedimport::Mark::kNone);
    EXPECT_EQ(survey.namedNotes, (std::vector<bool>{true, false, false}));
  }
}

// A policy that cuts a file of any size at every record it can begin a part at.
PartsPolicy everyRecord(unsigned threads, size_t window) {
  PartsPolicy policy;
  policy.threads = threads;
  policy.partsFrom = 0;
  policy.smallestPart = 1;
  policy.mostParts = SIZE_MAX;
  policy.farthestSearch = UINT64_MAX / 2;
  policy.window = window;
  return policy;
}

// The places right after an LF where a line begins with "0 " (the records of the
// small files below; the first record, at 0, is the header).
std::vector<uint64_t> recordLines(const std::string& text) {
  std::vector<uint64_t> places{0};
  for (size_t at = text.find("\n0 "); at != std::string::npos; at = text.find("\n0 ", at + 1)) {
    places.push_back(at + 1);
  }
  return places;
}

const std::string kPlainFile =
    "0 HEAD\n1 CHAR UTF-8\n1 GEDC\n2 VERS 5.5.1\n0 @N1@ NOTE a note\n0 @I1@ INDI\n"
    "1 NAME Ann /Lee/\n1 NOTE @N1@\n1 NOTE @N2@\n0 @I2@ INDI\n1 RESN privacy\n"
    "1 NOTE @N1@\n0 @F1@ FAM\n1 HUSB @I1@\n0 @N2@ NOTE later\n0 TRLR\n";

// Where the parts begin is the file's and the policy's: the same for any number of
// threads but one, which reads in one reading.
TEST(SurveyParts, PartsBeginAtRecordsWhateverTheThreads) {
  testsupport::ScratchDir dir;
  dir.write("plain.ged", kPlainFile);
  gedimport::InputOpening file = gedimport::openInput(dir.file("plain.ged"));
  ASSERT_NE(file.source, nullptr);
  std::vector<uint64_t> records = recordLines(kPlainFile);
  for (unsigned threads : {0u, 2u, 3u, 16u}) {
    SCOPED_TRACE(threads);
    bool version7 = true;
    EXPECT_EQ(gedimport::partBeginnings(*file.source, everyRecord(threads, 64), version7), records);
    EXPECT_FALSE(version7);
  }
  bool version7 = false;
  EXPECT_TRUE(gedimport::partBeginnings(*file.source, everyRecord(1, 64), version7).empty());
  // With the policy ged2paf runs with, a small file is read in one reading.
  EXPECT_TRUE(gedimport::partBeginnings(*file.source, PartsPolicy(), version7).empty());
}

// Small files of odd shapes, cut at every record (with a search window that lines of
// more than a few dozen bytes outgrow), survey as in one reading.
TEST(SurveyParts, SmallFilesCutAtEveryRecordSurveyAsOneReading) {
  const char kControls[] = "0 HEAD\n0 @I1@ INDI\n1 NAME \x01\x9F\n0 @I2@ IN\0DI\n0 @I3@ INDI\n";
  std::string manyMalformed = "0 HEAD\n";
  for (int i = 0; i < 150; ++i) manyMalformed += "0 @I" + std::to_string(i) + "@ INDI\n3 BAD\n";
  const std::pair<const char*, std::string> cases[] = {
      {"plain", kPlainFile},
      {"CR LF",
       "0 HEAD\r\n1 CHAR ANSEL\r\n0 @I1@ INDI\r\n1 NAME B\xE2o /C/\r\n"
       "0 @I2@ INDI\r\n0 TRLR\r\n"},
      {"CR only and LF", "0 HEAD\r0 @I1@ INDI\r1 NOTE @N1@\n0 @N1@ NOTE x\r0 @I2@ INDI\n"},
      {"byte-order mark", "\xEF\xBB\xBF" + kPlainFile},
      {"GEDCOM 7",
       "0 HEAD\n1 GEDC\n2 VERS 7.0\n0 @N1@ SNOTE s\n0 @I1@ INDI\n"
       "1 SNOTE @N1@\n1 NOTE @@N1@\n0 @@I2@ INDI\n0 @I3@ INDI\n1 SNOTE @N1@\n"},
      {"escaped at signs in GEDCOM 5",
       "0 HEAD\n0 @N1@ NOTE\n0 @I1@ INDI\n1 NOTE @@N1@\n"
       "0 @I2@ INDI\n1 NOTE @N1@\n"},
      {"header ended by a malformed level 0",
       "0 HEAD\n1 CHAR ASCII\n0 @bad INDI\n1 CHAR UTF-8\n"
       "0 @I1@ INDI\n0 @I2@ INDI\n"},
      {"blank lines before the header",
       "\n\n  \n0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n"
       "0 @I2@ INDI\n0 TRLR\n"},
      {"a line before the header", "garbage\n0 HEAD\n0 @I1@ INDI\n0 @I2@ INDI\n"},
      {"no header", "0 @I1@ INDI\n1 NAME A /B/\n0 @I2@ INDI\n0 @F1@ FAM\n1 WIFE @I2@\n"},
      {"levels that jump",
       "0 HEAD\n0 @I1@ INDI\n2 DATE x\n1 BIRT\n3 DATE y\n0 @I2@ INDI\n"
       "5 NOTE z\n0 @I3@ INDI\n"},
      {"long lines past the window",
       "0 HEAD\n0 @I1@ INDI\n1 NOTE " + std::string(300, 'x') + "\n0 @" + std::string(80, 'L') +
           "@ INDI\n0 @I3@ INDI\n1 NOTE @N" + std::string(90, '9') + "@\n0 @N" +
           std::string(90, '9') + "@ NOTE\n0 @I4@ INDI\n"},
      {"bytes above 0x7F at the cuts",
       "0 HEAD\n0 @I1@ INDI\n1 NAME \xC3\n0 @I2@ INDI\n"
       "1 NAME \xA9x\xFC\n0 @I3@ INDI\n1 NAME \xC3\xA9\n"},
      {"control codes and zero bytes", std::string(kControls, sizeof kControls - 1)},
      {"levels of 0 that are not records",
       "0 HEAD\n0\n0 \n00 @I1@ INDI\n0@I2@ INDI\n"
       "0 @I 3@ INDI\n0 @I4@ INDI\n\t0 @I5@ INDI\n"},
      {"more malformed lines than are kept", manyMalformed},
      {"lines under malformed lines",
       "0 HEAD\n0 @I1@ INDI\n1 B!RT\n2 PLAC x\n2 DATE y\n"
       "0 @I2@ INDI\nno level here\n1 NAME A\n2 GIVN B\n"
       "0 @I3@ INDI\n1 NAME C\n0 @I 4@ INDI\n1 NOTE z\n0 @I5@ INDI\n"},
      {"letters of other sets",
       "0 HEAD\n1 CHAR MACINTOSH\n0 @I1@ INDI\n1 NAME J\x9Argen /M\x9F"
       "ller/\n0 @I2@ INDI\n1 NAME Ren\x8E\n0 @I3@ INDI\n1 NAME \x84"
       "ke /\x94stberg/\n"},
      {"no line end at the end", "0 HEAD\n0 @I1@ INDI\n0 @I2@ INDI"},
      {"withheld and named notes",
       "0 HEAD\n0 @N1@ NOTE\n0 @I1@ INDI\n1 RESN confidential\n"
       "1 NOTE @N1@\n0 @I2@ INDI\n1 NOTE @N1@\n1 NOTE @N1@\n"
       "0 @N1@ NOTE again\n0 @N3@ NOTE\n0 @I3@ INDI\n1 NOTE @N3@\n"},
  };
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    testsupport::ScratchDir dir;
    dir.write("small.ged", text);
    gedimport::InputOpening file = gedimport::openInput(dir.file("small.ged"));
    ASSERT_NE(file.source, nullptr);
    gedimport::Mark mark = gedimport::markOf(text);
    gedimport::StringSource memory(text);
    Survey once = surveyOf(memory, mark);
    for (size_t window : {16, 64, 4096}) {
      SCOPED_TRACE(window);
      for (unsigned threads : {2u, 5u}) {
        Survey parts;
        ASSERT_TRUE(
            gedimport::surveyInParts(*file.source, mark, everyRecord(threads, window), parts));
        expectSameSurvey(parts, once);
      }
    }
  }
}

}  // namespace
