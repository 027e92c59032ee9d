// ged2paf -u and -c from end to end. A family in many scripts becomes a database of
// UTF-8 texts that keeps every letter (pieces cut at 17 bytes where a letter begins,
// notes wrapped at 78 columns, a letter cut by the end of a note record read back
// whole), whose charts have the picture of the code page 437 database of the same
// family: the same rows, columns and links. -c reads a file in the set it names
// whatever the file declares (a MACINTOSH file whose letters are Latin-1, a file that
// declares nothing, sets that iconv reads only as a stream); an unknown name is a
// usage error. With either option the characters written as '?' are told with their
// lines and the text around them.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "import_database_view.h"
#include "paf/paf_file.h"
#include "support/e2e.h"
#include "support/paf_fixture.h"
#include "support/scripts_family.h"

#ifdef GED2PAF_BIN

namespace {

using testsupport::FamilyText;
using testsupport::RunResult;
using testsupport::ScratchDir;

std::string firstLine(const std::string& text) {
  return text.substr(0, text.find('\n'));
}

std::string summaryLine(const std::string& out, const std::string& label) {
  size_t at = out.find("  " + label);
  return at == std::string::npos ? "" : out.substr(at, out.find('\n', at) - at);
}

TEST(Utf8Import, KeepsEveryLetterOfTheFile) {
  ScratchDir dir;
  dir.write("scripts.ged", testsupport::scriptsFamilyGedcom());
  RunResult run = testsupport::runGed2paf(dir, {"-u", "scripts.ged", "db"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(firstLine(run.out),
            "Converted scripts.ged (UTF-8) into the PAF database in db (UTF-8 texts)");
  EXPECT_EQ(summaryLine(run.out, "Characters"), "  Characters replaced by '?':  0");
  EXPECT_EQ(summaryLine(run.out, "Pieces cut"), "  Pieces cut to 17 bytes:      13");
  importtest::DatabaseView db = importtest::readDatabase(dir.file("db"));
  EXPECT_EQ(db.names.substr(paf::kUtf8MarkOffset, 10),
            std::string(reinterpret_cast<const char*>(paf::kUtf8Mark), 10));
  EXPECT_EQ(db.name(1), "Søren|Åge||Ødegård|Jr.");
  EXPECT_EQ(db.birthPlace(1), "Tromsø|Troms|Norge|");
  EXPECT_EQ(db.name(6), "Ольга|Николаев||Кузнецов|");
  EXPECT_EQ(db.name(7), "אברהם|||כהן|");
  EXPECT_EQ(db.name(8), "Rene\u0301e|Zoe\u0308||Lefe\u0300vre|");
  // Cut at 17 bytes where a letter begins: before the é, the ø, the c, the ί whose
  // second byte would pass them, and before the e whose mark would.
  EXPECT_EQ(db.name(4), "Erzsébet|Őrsi||Kővári-Szűcsn|");
  EXPECT_EQ(db.name(10), "Bjørg|||Holmenkollbakken|");
  EXPECT_EQ(db.name(11), "Kristiansandsbrø|||Wierzbicki-Łęck|");
  EXPECT_EQ(db.birthPlace(5), "Θεσσαλον|Ελλάδα||");
  EXPECT_EQ(db.deathPlace(8), "Sainte-Marie-Aub|||");
  EXPECT_EQ(db.name(9), "小明|||王|");
  // A notes line wrapped at 78 columns, each letter one however many bytes it takes.
  std::string street;
  for (int i = 0; i < 16; ++i) street += "Søndre Ålgårdsvegen ";
  std::string notes = db.notes(1);
  EXPECT_NE(notes.find("\n  Født i Tromsø – «Ødegård» på Ålgårds gård\n  "), std::string::npos);
  EXPECT_NE(notes.find("\n  Ελληνικά, русский, עברית, 中文\n  Zoe\u0308 & <Łódź>"),
            std::string::npos);
  // "Søndre Ålgårdsvegen " is 20 columns and 23 bytes: three of them and "Søndre" make
  // the 66 columns of the first line (the next word would pass 78).
  EXPECT_NE(notes.find("\n  " + street.substr(0, 3 * 23 + 7) + "\n  Ålgårdsvegen "),
            std::string::npos);
  // 65 times "北京", two columns each: 39 letters (78 columns) a line.
  std::string beijing;
  for (int i = 0; i < 65; ++i) beijing += "北京";
  EXPECT_EQ(db.notes(9), "\n  " + beijing.substr(0, 117) + "\n  " + beijing.substr(117, 117) +
                             "\n  " + beijing.substr(234, 117) + "\n  " + beijing.substr(351) +
                             "\n  末\n  ");
}

// Two runs of pedchart with the same arguments: on the UTF-8 database of the family
// and on the code page 437 database of its counterpart.
struct TwoRuns {
  RunResult utf8, cp437;
  std::map<std::string, std::string> utf8Pages, cp437Pages;
};

TwoRuns runBoth(const std::vector<std::string>& args) {
  TwoRuns runs;
  for (bool utf8 : {true, false}) {
    ScratchDir dir;
    dir.write("family.ged", testsupport::scriptsFamilyGedcom(utf8 ? FamilyText::kAsWritten
                                                                  : FamilyText::kCp437Counterpart));
    std::vector<std::string> convert = {"family.ged", "."};
    if (utf8) convert.insert(convert.begin(), "-u");
    RunResult converted = testsupport::runGed2paf(dir, convert);
    EXPECT_EQ(converted.status, 0) << converted.err;
    EXPECT_EQ(converted.err, "");
    dir.writeSimpleFrames();
    (utf8 ? runs.utf8 : runs.cp437) = testsupport::runPedchart(dir.path(), args);
    for (const std::string& name : dir.list()) {
      if (name.find(".html") != std::string::npos) {
        (utf8 ? runs.utf8Pages : runs.cp437Pages)[name] = dir.read(name);
      }
    }
  }
  return runs;
}

std::vector<std::string> pictureLines(const std::string& text, bool sorted) {
  std::vector<std::string> lines;
  std::istringstream in(testsupport::columnPicture(text));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  if (sorted) std::sort(lines.begin(), lines.end());
  return lines;
}

class Utf8ImportCharts : public testing::TestWithParam<std::vector<std::string>> {};

TEST_P(Utf8ImportCharts, HaveThePictureOfTheCodePage437Database) {
  TwoRuns runs = runBoth(GetParam());
  ASSERT_EQ(runs.utf8.status, 0) << runs.utf8.err;
  ASSERT_EQ(runs.cp437.status, 0) << runs.cp437.err;
  EXPECT_EQ(runs.utf8.err, runs.cp437.err);
  EXPECT_EQ(pictureLines(runs.utf8.out, false), pictureLines(runs.cp437.out, false));
  ASSERT_EQ(runs.utf8Pages.size(), runs.cp437Pages.size());
  EXPECT_TRUE(runs.utf8Pages.count("ped_002.html"));  // a continuation chart
  for (const auto& [name, page] : runs.utf8Pages) {
    SCOPED_TRACE(name);
    bool index = name == "ped_ndx.html";  // its order: UTF-8 bytes against '?'
    EXPECT_EQ(pictureLines(page, index), pictureLines(runs.cp437Pages[name], index));
  }
  // The letters themselves, on the chart of RIN 1 (the pictures show that nothing
  // more stands after the texts cut).
  const std::string& chart = runs.utf8Pages["ped_001.html"];
  for (const char* text :
       {"Søren Åge Ødegård Jr.", "Tromsø,Troms,Norge", "Řehoř Dvořák",
        "Erzsébet Őrsi Kővári-Szűcsn", "Αλέξανδρ Παπαδόπο", "Ольга Николаев Кузнецов", "אברהם כהן",
        "Rene\u0301e Zoe\u0308 Lefe\u0300vre", "Sainte-Marie-Aub", "Brno &amp; &lt;Okolí&gt;",
        "Bjørg Holmenkollbakken"}) {
    EXPECT_NE(chart.find(text), std::string::npos) << text;
  }
}

INSTANTIATE_TEST_SUITE_P(Options, Utf8ImportCharts,
                         testing::Values(std::vector<std::string>{"-r", "1", "-s", "2", "-n", "1"},
                                         std::vector<std::string>{"-R", "1", "-n", "1", "-a",
                                                                  "1"}));

TEST(Utf8Import, ALetterCutByTheEndOfANoteRecordIsReadBackWhole) {
  ScratchDir dir;
  dir.write("scripts.ged", testsupport::scriptsFamilyGedcom());
  ASSERT_EQ(testsupport::runGed2paf(dir, {"-u", "scripts.ged", "."}).status, 0);
  importtest::DatabaseView db = importtest::readDatabase(dir.path());
  uint16_t first = db.field(testsupport::kLongNoteRin, 90);
  std::string record = db.notesFile.substr(first * 256u, 256);
  ASSERT_NE(importtest::get16(record, 0), 0);  // the note goes on in a next record
  std::string next = db.notesFile.substr(importtest::get16(record, 0) * 256u, 256);
  // The record is full, and its last byte begins a character the next one ends.
  EXPECT_EQ(record.find('\0', 2), std::string::npos);
  EXPECT_GE(static_cast<unsigned char>(record.back()), 0xC0);
  EXPECT_EQ(static_cast<unsigned char>(next[2]) & 0xC0, 0x80);
  dir.writeSimpleFrames();
  RunResult run = testsupport::runPedchart(
      dir.path(), {"-n", "1", "-r", std::to_string(testsupport::kLongNoteRin)});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(dir.read("ped_001.html").find("\n  " + testsupport::longMarkedNoteLine() + "\n  fin\n"),
            std::string::npos);
}

// A file of UTF-8 letters with two bytes that are no UTF-8, on lines 6 and 8.
const char* const kStrayBytes =
    "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Søren /Ødegård/\n1 BIRT\n"
    "2 PLAC D\xFCsseldorf, Ålesund\n1 NOTE first line\n2 CONC  goes on \xFF here\n0 TRLR\n";

// A MACINTOSH file whose letters are Latin-1 (ö, ü), too few for the bytes to decide.
const char* const kMacintoshLatin1 =
    "0 HEAD\n1 CHAR MACINTOSH\n0 @I1@ INDI\n1 NAME J\xF6rg /Smith/\n0 TRLR\n";

struct WarningCase {
  const char* what;
  const char* file;
  std::vector<std::string> args;
  std::map<std::string, std::string> env;
  std::string err;
};

TEST(Utf8Import, ReplacedCharactersAreShownInContext) {
  const std::string strayUtf8 =
      "ged2paf: f.ged: declared UTF-8, but 2 bytes are not UTF-8; read as '?'\n";
  const std::string strayListed =
      "ged2paf: f.ged: 2 characters replaced by '?' (bytes that do not read as UTF-8); the "
      "first:\n"
      "ged2paf: f.ged: line 6: \"D?sseldorf, Ålesund\"\n"
      "ged2paf: f.ged: line 8: \"first line goes on ? here\"\n";
  const WarningCase cases[] = {
      {"without -u or -c: into code page 437",
       kStrayBytes,
       {},
       {},
       strayUtf8 +
           "ged2paf: f.ged: 4 characters replaced by '?' (bytes that do not read as UTF-8, or "
           "letters that code page 437 lacks); the first:\n"
           "ged2paf: f.ged: line 4: \"S?ren /?degård/\"\n"
           "ged2paf: f.ged: line 6: \"D?sseldorf, Ålesund\"\n"
           "ged2paf: f.ged: line 8: \"first line goes on ? here\"\n"
           "ged2paf: f.ged: if the file is in another character set than UTF-8, name it with -c "
           "NAME; -u keeps every letter, in a database of UTF-8 texts\n"},
      {"-u",
       kStrayBytes,
       {"-u"},
       {},
       strayUtf8 + strayListed +
           "ged2paf: f.ged: if the file is in another character set than UTF-8, name it with -c "
           "NAME\n"},
      {"-u run by pedsite",
       kStrayBytes,
       {"-u"},
       {{"GED2PAF_CHARSET_OPTION", "--charset"}},
       strayUtf8 + strayListed +
           "ged2paf: f.ged: if the file is in another character set than UTF-8, name it with "
           "--charset NAME\n"},
      {"-c into code page 437: letters it lacks",
       kMacintoshLatin1,
       {"-c", "macintosh"},
       {},
       "ged2paf: f.ged: 1 character replaced by '?' (bytes that do not read as MacRoman, or "
       "letters that code page 437 lacks); the first:\n"
       "ged2paf: f.ged: line 4: \"J?rg /Smith/\"\n"
       "ged2paf: f.ged: if the file is in another character set than MacRoman, name it with -c "
       "NAME; -u keeps every letter, in a database of UTF-8 texts\n"},
      {"-u -c: every byte read", kMacintoshLatin1, {"-u", "-c", "MACINTOSH"}, {}, ""},
  };
  for (const WarningCase& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    dir.write("f.ged", c.file);
    testsupport::RunSpec command;
    command.program = GED2PAF_BIN;
    command.args = c.args;
    command.args.insert(command.args.end(), {"f.ged", "db"});
    command.workDir = dir.path();
    command.setEnv = c.env;
    if (c.env.empty()) command.unsetEnv = {"GED2PAF_CHARSET_OPTION"};
    RunResult run = testsupport::runProgram(command);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, c.err);
  }
}

TEST(Utf8Import, TheFirstFiveReplacementsComeInTheOrderOfTheLines) {
  // A shared note on line 3 that everyone names, then four individuals of five lines
  // each: a name on line 5, 10, ...; an inline note whose CONC (line 8, 13, ...) holds
  // the byte that is no UTF-8 in the middle of a long line. The valid letters (ØØ, Å,
  // ø) outnumber those bytes, so the file is read as UTF-8.
  std::string file = "0 HEAD\n1 CHAR UTF-8\n0 @N1@ NOTE a shared \xFF note ØØ\n";
  for (int i = 1; i <= 4; ++i) {
    file += "0 @I" + std::to_string(i) + "@ INDI\n1 NAME Åse\xFF" + std::to_string(i) +
            " /Løe/\n1 NOTE @N1@\n1 NOTE " + std::string(40, 'a') + "\n2 CONC \xFF" +
            std::string(40, 'b') + "\n";
  }
  ScratchDir dir;
  dir.write("f.ged", file + "0 TRLR\n");
  RunResult run = testsupport::runGed2paf(dir, {"-u", "f.ged", "db"});
  ASSERT_EQ(run.status, 0) << run.err;
  // The shared note counts for each of the four who name it.
  EXPECT_EQ(summaryLine(run.out, "Characters"), "  Characters replaced by '?':  12");
  const std::string context = "..." + std::string(24, 'a') + "?" + std::string(24, 'b') + "...";
  EXPECT_EQ(run.err,
            "ged2paf: f.ged: declared UTF-8, but 9 bytes are not UTF-8; read as '?'\n"
            "ged2paf: f.ged: 12 characters replaced by '?' (bytes that do not read as UTF-8); "
            "the first:\n"
            "ged2paf: f.ged: line 3: \"a shared ? note ØØ\"\n"
            "ged2paf: f.ged: line 5: \"Åse?1 /Løe/\"\n"
            "ged2paf: f.ged: line 8: \"" +
                context +
                "\"\n"
                "ged2paf: f.ged: line 10: \"Åse?2 /Løe/\"\n"
                "ged2paf: f.ged: line 13: \"" +
                context +
                "\"\n"
                "ged2paf: f.ged: if the file is in another character set than UTF-8, name it "
                "with -c NAME\n");
}

struct CharsetCase {
  const char* what;
  std::string file;
  std::vector<std::string> args;
  std::string shown;  // the set the summary names
  std::string name;   // of RIN 1, as DatabaseView::name gives it
  std::string err;
};

TEST(Utf8Import, CharsetReadsTheFileInTheSetItNames) {
  const std::string macintosh =
      "0 HEAD\n1 CHAR MACINTOSH\n0 @I1@ INDI\n1 NAME J\xF6rg /M\xFCller/\n1 BIRT\n2 PLAC "
      "D\xFCsseldorf\n0 TRLR\n";
  const std::string overruled =
      "ged2paf: f.ged: declared MACINTOSH, but its letters read as Latin-1; read as "
      "Windows-1252\n";
  const std::string undeclared =
      "0 HEAD\n0 @I1@ INDI\n1 NAME \xA3\xF3"
      "d\xBC /Nowak/\n0 TRLR\n";
  auto encoded = [](const std::string& utf8, const char* charset) {
    ScratchDir dir;
    dir.write("in.txt", utf8);
    testsupport::RunSpec iconv;
    iconv.program = "/bin/sh";
    iconv.args = {"-c", "iconv -f UTF-8 -t \"$0\" in.txt", charset};
    iconv.workDir = dir.path();
    return testsupport::runProgram(iconv).out;
  };
  const std::string japanese = "0 HEAD\n0 @I1@ INDI\n1 NAME 花子 /山田/\n1 NOTE ソース\n0 TRLR\n";
  const CharsetCase cases[] = {
      // Latin-1 letters in a MACINTOSH file: the bytes decide, unless -c names the set.
      {"the bytes decide", macintosh, {"-u"}, "Windows-1252", "Jörg|||Müller|", overruled},
      {"-c ISO-8859-1", macintosh, {"-u", "-c", "iso-8859-1"}, "ISO-8859-1", "Jörg|||Müller|", ""},
      {"-c MACINTOSH", macintosh, {"-u", "-c", "MACINTOSH"}, "MacRoman", "Jˆrg|||M¸ller|", ""},
      {"into code page 437", macintosh, {"-c", "LATIN1"}, "ISO-8859-1", "J\x94rg|||M\x81ller|", ""},
      // A file that declares nothing: Windows-1252, unless named.
      {"undeclared", undeclared, {"-u"}, "Windows-1252", "£ód¼|||Nowak|", ""},
      {"-c ISO-8859-2", undeclared, {"-u", "-c", "ISO-8859-2"}, "ISO-8859-2", "Łódź|||Nowak|", ""},
      // Sets that iconv reads as a stream: several bytes a letter, another ASCII.
      {"-c SHIFT_JIS",
       encoded(japanese, "SHIFT_JIS"),
       {"-u", "-c", "shift_jis"},
       "SHIFT_JIS",
       "花子|||山田|",
       ""},
      {"-c IBM037 (EBCDIC)",
       encoded("0 HEAD\n0 @I1@ INDI\n1 NAME Jörg /Müller/\n0 TRLR\n", "IBM037"),
       {"-u", "-c", "IBM037"},
       "IBM037",
       "Jörg|||Müller|",
       ""},
      {"-c UTF-16",
       encoded("0 HEAD\n0 @I1@ INDI\n1 NAME Jörg /Åberg/\n0 TRLR\n", "UTF-16"),
       {"-u", "-c", "UTF-16"},
       "UTF-16",
       "Jörg|||Åberg|",
       ""},
      // ged2paf's own sets by any name a header may give them.
      {"-c ANSEL",
       "0 HEAD\n1 CHAR ANSI\n0 @I1@ INDI\n1 NAME Ren\xE2"
       "e /Ca\xF0"
       "cer/\n0 TRLR\n",
       {"-u", "-c", "ansel"},
       "ANSEL",
       "Rene\u0301|||Cac\u0327er|",
       ""},
      {"-c UTF-8 with a byte-order mark",
       "\xEF\xBB\xBF"
       "0 HEAD\n1 CHAR ANSEL\n0 @I1@ INDI\n"
       "1 NAME Åse /Öberg/\n0 TRLR\n",
       {"-u", "-c", "UTF8"},
       "UTF-8",
       "Åse|||Öberg|",
       ""},
  };
  for (const CharsetCase& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    dir.write("f.ged", c.file);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"f.ged", "db"});
    RunResult run = testsupport::runGed2paf(dir, args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, c.err);
    bool utf8 = std::find(args.begin(), args.end(), "-u") != args.end();
    EXPECT_EQ(firstLine(run.out), "Converted f.ged (" + c.shown + ") into the PAF database in db" +
                                      (utf8 ? " (UTF-8 texts)" : ""));
    EXPECT_EQ(importtest::readDatabase(dir.file("db")).name(1), c.name);
  }
}

TEST(Utf8Import, AnUnknownCharsetIsAUsageError) {
  for (const char* name : {"NO-SUCH-SET", ""}) {
    ScratchDir dir;
    dir.write("f.ged", kStrayBytes);
    RunResult run = testsupport::runGed2paf(dir, {"-c", name, "f.ged", "db"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "ged2paf: unknown character set '" + std::string(name) +
                           "' for -c: this system's iconv does not know it (iconv -l lists the "
                           "names it knows; ANSEL is read by ged2paf itself)\n");
    EXPECT_EQ(dir.list(), std::vector<std::string>{"f.ged"});
  }
  ScratchDir dir;
  EXPECT_EQ(testsupport::runGed2paf(dir, {"f.ged", "-c"}).status, 1);  // no NAME: the usage
}

}  // namespace

#else
TEST(Utf8Import, NeedsTheProgram) {
  GTEST_SKIP() << "ged2paf is not built";
}
#endif
