// The survey of a large regular file, read in parts side by side, against the survey
// of one reading of the same bytes (from memory, which is never read in parts): files
// of 20 MB and more in which the lines the survey reads (records, RESN, note
// pointers), malformed lines, lines longer than a part's search window, bytes above
// 0x7F and escaped at signs stand everywhere, with LF or CR LF ends, a byte-order
// mark, GEDCOM 5 or 7, and files that must be read at once (no LF, a long header).
// Also the note records an individual names before they come, which the survey
// marks up to a bound on the pointers it keeps.
#include <gtest/gtest.h>

#include <string>

#include "import/input/byte_source.h"
#include "import/survey/survey.h"
#include "support/e2e.h"

namespace {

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
  EXPECT_GT(once.evidence.lines().betterInOther(gedimport::LetterSet::kMacRoman), 0u);
  EXPECT_GT(once.evidence.lines().betterInSet(gedimport::LetterSet::kMacRoman), 0u);
  EXPECT_GT(once.malformed.linesUnder, 0u);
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

Survey surveyOf(gedimport::ByteSource& source, gedimport::Mark mark) {
  Survey survey;
  EXPECT_TRUE(gedimport::surveyFile(source, mark, survey));
  return survey;
}

TEST(SurveyParts, ASurveyInPartsIsTheSurveyOfOneReading) {
  const Shape shapes[] = {{"LF", "\n", false, false},
                          {"CR LF, mark", "\r\n", true, false},
                          {"GEDCOM 7", "\n", false, true},
                          {"CR only (read at once)", "\r", false, false}};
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
    expectSameSurvey(surveyOf(*file.source, mark), once);
  }
}

// A header that runs past where the first part would begin leaves the file to one
// reading, which gives the same survey.
TEST(SurveyParts, ALongHeaderIsReadAtOnce) {
  std::string text = "0 HEAD\n1 CHAR UTF-8\n";
  while (text.size() < (12u << 20)) text += "1 NOTE " + std::string(1000, 'h') + "\n";
  text += largeFile({"LF", "\n", false, false}, 12u << 20).substr(7);
  testsupport::ScratchDir dir;
  dir.write("header.ged", text);
  gedimport::InputOpening file = gedimport::openInput(dir.file("header.ged"));
  ASSERT_NE(file.source, nullptr);
  gedimport::StringSource memory(text);
  expectSameSurvey(surveyOf(*file.source, gedimport::Mark::kNone),
                   surveyOf(memory, gedimport::Mark::kNone));
}

// An individual who names note records before they come has them marked at the end;
// past 4 MB of such pointers none of them is kept (the second pass marks them), and
// pointers to a record before him, however many, are kept once each.
TEST(SurveyRecords, NotesNamedAheadAreMarkedWhileTheirPointersAreFew) {
  struct Case {
    const char* name;
    int behind, ahead;
    bool every;
  } cases[] = {{"a few ahead", 3, 1000, true}, {"many behind, many ahead", 2000000, 900000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = "0 HEAD\n1 CHAR UTF-8\n0 @N1@ NOTE before\n0 @I1@ INDI\n";
    for (int i = 0; i < c.behind; ++i) text += "1 NOTE @N1@\n";
    for (int i = 0; i < c.ahead; ++i) text += "1 NOTE @N2@\n";
    text += "0 @I2@ INDI\n1 NOTE @N3@\n1 RESN confidential\n";  // withholds: names none
    text += "0 @N2@ NOTE after\n0 @N3@ NOTE after\n0 TRLR\n";
    gedimport::StringSource memory(text);
    Survey survey = surveyOf(memory, gedimport::Mark::kNone);
    EXPECT_EQ(survey.everyNamedNote, c.every);
    EXPECT_EQ(survey.namedNotes, (std::vector<bool>{true, c.every, false}));
  }
}

}  // namespace
