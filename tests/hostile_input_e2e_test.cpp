// ged2paf on crafted and faulty GEDCOM input, each case run as the built program in a
// scratch folder with its fixture: malformed lines whose lines must go with them, not
// to the person or event before them; a fault in UTF-16 or UTF-32 named with -c; a
// file rewritten between the two passes (by a library preloaded into ged2paf, which
// rewrites the file when a pass over it ends: support/preload/); a file declared
// MACINTOSH whose values are partly Latin-1; and a death that says only DEAD beside
// a burial with a place.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "import_database_view.h"
#include "support/e2e.h"
#include "support/site_support.h"

namespace {

namespace fs = std::filesystem;
using importtest::readDatabase;
using testsupport::RunResult;
using testsupport::ScratchDir;

// The database's date of "no date".
const std::string kNoDate(4, '\0');

RunResult ged2paf(const ScratchDir& dir, const std::vector<std::string>& args,
                  const std::map<std::string, std::string>& env = {}) {
  testsupport::RunSpec command;
  command.program = GED2PAF_BIN;
  command.args = args;
  command.workDir = dir.path();
  command.setEnv = env;
  return testsupport::runProgram(command);
}

// Every byte of the database's files.
std::string databaseBytes(const std::string& folder) {
  std::string bytes;
  for (const char* name : {"indiv2.dat", "name2.dat", "marr2.dat", "notes2.dat", "namadd2.dat"}) {
    bytes += testsupport::readFileOr(folder + "/" + name);
  }
  return bytes;
}

// A dead grandfather (RIN 1), a record that cannot be read with a child's birth and a
// secret note under it, and another person: nothing under the bad line becomes the
// grandfather's, nor the next person's, and the warning says how many lines went.
TEST(HostileInput, TheLinesUnderAMalformedRecordLineAreSkippedWithIt) {
  struct BadRecord {
    const char* line;
    const char* reason;
  };
  const BadRecord cases[] = {
      {"0 @I 2@ INDI", "bad cross-reference"},
      {"0 @I2@ IN?DI", "bad character in the tag"},
      {"0 @I2@", "no tag after the cross-reference"},
  };
  for (const BadRecord& c : cases) {
    SCOPED_TRACE(c.line);
    ScratchDir dir;
    dir.write("family.ged", std::string("0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Old /Man/\n"
                                        "1 DEAT\n2 DATE 1900\n") +
                                c.line +
                                "\n1 NAME Young /Child/\n1 BIRT\n2 DATE 2010\n2 PLAC Smalltown\n"
                                "1 NOTE Secret of the child\n0 @I3@ INDI\n1 NAME Next /One/\n"
                                "0 TRLR\n");
    RunResult run = ged2paf(dir, {"family.ged", "db"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, std::string("ged2paf: family.ged line 7: ") + c.reason +
                           "; line skipped with the 5 lines under it\n");
    EXPECT_NE(run.out.find("  Individuals:                 2\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("  Malformed lines skipped:     1\n"), std::string::npos) << run.out;
    importtest::DatabaseView db = readDatabase(dir.file("db"));
    EXPECT_EQ(db.name(1), "Old|||Man|");
    EXPECT_EQ(db.birthDate(1), kNoDate);
    EXPECT_EQ(db.birthPlace(1), "|||");
    EXPECT_EQ(db.notes(1), "");
    EXPECT_EQ(db.name(2), "Next|||One|");
    EXPECT_EQ(databaseBytes(dir.file("db")).find("Secret"), std::string::npos);
    EXPECT_EQ(databaseBytes(dir.file("db")).find("Smalltown"), std::string::npos);
  }
}

// Past the first hundred malformed lines, told one by one, the rest are counted with
// the lines under them.
TEST(HostileInput, TheLinesUnderMalformedLinesPastTheFirstHundredAreCounted) {
  ScratchDir dir;
  std::string gedcom = "0 HEAD\n0 @I1@ INDI\n1 NAME Ann /Lee/\n";
  for (int i = 0; i < 103; ++i) gedcom += "1 B!RT\n2 PLAC P\n" + std::string(i % 2, '\n');
  dir.write("family.ged", gedcom + "0 TRLR\n");
  RunResult run = ged2paf(dir, {"family.ged", "db"});
  EXPECT_EQ(run.status, 0) << run.err;
  std::vector<std::string> lines = testsupport::linesOf(run.err);
  ASSERT_EQ(lines.size(), 101u);
  EXPECT_EQ(lines[0],
            "ged2paf: family.ged line 4: bad character in the tag; line skipped with the line "
            "under it");
  EXPECT_EQ(lines[100],
            "ged2paf: family.ged: 3 more malformed lines skipped with the 3 lines under them");
}

// A malformed event takes its place along: the death before it keeps its own, none.
TEST(HostileInput, ThePlaceUnderAMalformedEventIsNotTheEventsBeforeIt) {
  ScratchDir dir;
  dir.write("family.ged",
            "0 HEAD\n0 @I1@ INDI\n1 NAME Ann /Lee/\n1 DEAT\n2 DATE 1950\n1 B!RT\n2 PLAC Wrongtown\n"
            "3 MAP\n4 LATI N50\n1 SEX F\n0 TRLR\n");
  RunResult run = ged2paf(dir, {"family.ged", "db"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err,
            "ged2paf: family.ged line 6: bad character in the tag; line skipped with the 3 lines "
            "under it\n");
  importtest::DatabaseView db = readDatabase(dir.file("db"));
  EXPECT_EQ(db.deathPlace(1), "|||");
  EXPECT_EQ(db.birthPlace(1), "|||");
  EXPECT_EQ(db.sex(1), 'F');
  EXPECT_EQ(databaseBytes(dir.file("db")).find("Wrongtown"), std::string::npos);
}

// The bytes of the text in UTF-16 or UTF-32, little-endian, with the unit given in
// place of each "#".
std::string unitsOf(const std::string& ascii, size_t size, uint32_t fault) {
  std::string bytes;
  for (char c : ascii) {
    uint32_t unit = c == '#' ? fault : static_cast<unsigned char>(c);
    for (size_t k = 0; k < size; ++k) bytes.push_back(static_cast<char>((unit >> (8 * k)) & 0xFF));
  }
  return bytes;
}

// One unit that does not decode costs one character: the three individuals are read
// as they are without it, the fault a "?".
TEST(HostileInput, AFaultInUtf16OrUtf32NamedWithCSkipsOneCodeUnit) {
  const std::string text =
      "0 HEAD\n0 @I1@ INDI\n1 NAME Ann#a /Lee/\n0 @I2@ INDI\n1 NAME Bob /Lee/\n0 @I3@ INDI\n"
      "1 NAME Cy /Lee/\n0 TRLR\n";
  const std::pair<const char*, size_t> cases[] = {{"UTF-16LE", 2}, {"UTF-32LE", 4}};
  for (const auto& [name, size] : cases) {
    SCOPED_TRACE(name);
    ScratchDir dir;
    dir.write("family.ged", unitsOf(text, size, 0xD800));  // a lone surrogate
    RunResult run = ged2paf(dir, {"-c", name, "family.ged", "db"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err,
              std::string("ged2paf: family.ged: 1 character replaced by '?' (bytes that do "
                          "not read as ") +
                  name +
                  ", or letters that code page 437 lacks); the first:\n"
                  "ged2paf: family.ged: line 3: \"Ann?a /Lee/\"\n"
                  "ged2paf: family.ged: if the file is in another character set than " +
                  name +
                  ", name it with -c NAME; -u keeps every letter, in a database of "
                  "UTF-8 texts\n");
    EXPECT_NE(run.out.find("  Individuals:                 3\n"), std::string::npos) << run.out;
    importtest::DatabaseView db = readDatabase(dir.file("db"));
    EXPECT_EQ(db.name(1), "Ann?a|||Lee|");
    EXPECT_EQ(db.name(2), "Bob|||Lee|");
    EXPECT_EQ(db.name(3), "Cy|||Lee|");
  }
}

// A file rewritten in place between the passes is refused and nothing is written: an
// old database stays byte for byte. The file is rewritten with other bytes of the same
// size, with more bytes, with its own bytes, and with its modification time put back
// (its change time tells); the file as it was converts.
TEST(HostileInput, AFileRewrittenBetweenThePassesIsRefused) {
  // More than the first look at its beginning reads, so that the survey reads it
  // through before the second pass.
  const std::string note = "1 NOTE " + std::string(6000, 'n') + "\n";
  const std::string before = "0 HEAD\n0 @I1@ INDI\n1 NAME Ann /Lee/\n1 BIRT\n2 DATE 1850\n" + note +
                             "0 @I2@ INDI\n1 NAME Bob /Lee/\n0 TRLR\n";
  const std::string sameSize = "0 HEAD\n0 @I1@ INDI\n1 NAME Ann /Lee/\n1 BIRT\n2 DATE 1851\n" +
                               note + "0 @I2@ INDI\n1 NAME Bob /Lee/\n0 TRLR\n";
  struct Rewrite {
    const char* label;
    std::string with;
    bool keepTime;
  };
  const Rewrite cases[] = {
      {"same size", sameSize, false},
      {"longer", before + "0 @I3@ INDI\n", false},
      {"the same bytes", before, false},
      {"same size, time put back", sameSize, true},
  };
  for (const Rewrite& c : cases) {
    SCOPED_TRACE(c.label);
    ScratchDir dir;
    dir.write("old.ged", "0 HEAD\n0 INDI\n1 NAME Old /One/\n0 TRLR\n");
    ASSERT_EQ(ged2paf(dir, {"old.ged", "db"}).status, 0);
    std::string oldDatabase = databaseBytes(dir.file("db"));
    dir.write("family.ged", before);
    dir.write("with.ged", c.with);
    // The file system stamps times from a clock that moves a tick at a time: the
    // rewrite must come a tick after the file was made to show in its times.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::map<std::string, std::string> env = {
        {"LD_PRELOAD", REWRITE_BETWEEN_PASSES_LIB},
        {"ASAN_OPTIONS", "verify_asan_link_order=0"},
        {"REWRITE_BETWEEN_PASSES_FILE", dir.file("family.ged")},
        {"REWRITE_BETWEEN_PASSES_WITH", dir.file("with.ged")}};
    if (c.keepTime) env["REWRITE_BETWEEN_PASSES_KEEP_TIME"] = "1";
    RunResult run = ged2paf(dir, {"-f", "family.ged", "db"}, env);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "ged2paf: family.ged is refused: it changed while it was read; nothing was "
              "written\n");
    EXPECT_EQ(dir.read("family.ged"), c.with);  // the library did rewrite it
    EXPECT_EQ(databaseBytes(dir.file("db")), oldDatabase);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir.file("db"))) {
      left.push_back(entry.path().filename().string());
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"indiv2.dat", "marr2.dat", "namadd2.dat", "name2.dat",
                                              "notes2.dat"}));
  }
  // Without the rewrite the same file converts.
  ScratchDir dir;
  dir.write("family.ged", before);
  RunResult run = ged2paf(
      dir, {"family.ged", "db"},
      {{"LD_PRELOAD", REWRITE_BETWEEN_PASSES_LIB}, {"ASAN_OPTIONS", "verify_asan_link_order=0"}});
  EXPECT_EQ(run.status, 0) << run.err;
}

// A file declared MACINTOSH whose values are partly or mostly Latin-1: each value is
// read in the set its letters fit, the warning says how many lines were read so, and
// pedsite's list finds the names by their letters. Where most of the letters are
// MacRoman ones, or as many, the values that the letters cannot decide (quotes) are
// read as MacRoman; where Latin-1 letters are far more, as Latin-1 (Windows-1252),
// and a MacRoman value among them still as MacRoman.
TEST(HostileInput, AFileWhoseLettersContradictItsHeaderIsReadValueByValue) {
  struct MixedCase {
    const char* label;
    std::string people;  // after the header
    std::string warning;
    std::vector<std::string> names;  // by RIN
    std::string notes;               // of RIN 3
    std::string place;               // RIN 4's birth place
  };
  const std::string latin1 =
      "0 @I1@ INDI\n1 NAME Hans /J\xE4ger/\n1 BIRT\n2 PLAC D\xFCsseldorf\n"
      "0 @I2@ INDI\n1 NAME Maria /Floren\xE7o/\n"
      "0 @I3@ INDI\n1 NAME Greta /G\xE4nsehals/\n1 NOTE \xD2Gretel\xD3\n";
  const MixedCase cases[] = {
      {"as many MacRoman letters",
       latin1 + "0 INDI\n1 NAME Eva /M\x9Fller/\n1 BIRT\n2 PLAC K\x9Aln\n0 INDI\n1 NAME Jan "
                "/G\x8Artner/\n",
       "declared MACINTOSH, but the letters of 4 lines are Latin-1 ones; read value by value: "
       "those as Windows-1252, the rest as MacRoman",
       {"Hans|||Jäger|", "Maria|||Florenço|", "Greta|||Gänsehals|", "Eva|||Müller|",
        "Jan|||Gärtner|"},
       "\n  “Gretel”\n  ",
       "Köln|||"},
      {"far more Latin-1 letters",
       latin1 + "0 INDI\n1 NAME Eva /M\x9Fller/\n",
       "declared MACINTOSH, but its letters read as Latin-1; read as Windows-1252, except 1 line "
       "whose letters are MacRoman ones, read as MacRoman",
       {"Hans|||Jäger|", "Maria|||Florenço|", "Greta|||Gänsehals|", "Eva|||Müller|"},
       "\n  ÒGretelÓ\n  ",
       "|||"},
  };
  for (const MixedCase& c : cases) {
    SCOPED_TRACE(c.label);
    ScratchDir dir;
    dir.write("family.ged", "0 HEAD\n1 CHAR MACINTOSH\n" + c.people + "0 TRLR\n");
    RunResult run = ged2paf(dir, {"-u", "family.ged", "db"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "ged2paf: family.ged: " + c.warning + "\n");
    importtest::DatabaseView db = readDatabase(dir.file("db"));
    for (size_t i = 0; i < c.names.size(); ++i) {
      EXPECT_EQ(db.name(static_cast<uint16_t>(i + 1)), c.names[i]);
    }
    EXPECT_EQ(db.birthPlace(1), "Düsseldorf|||");
    EXPECT_EQ(db.notes(3), c.notes);
    EXPECT_EQ(db.birthPlace(4), c.place);
    RunResult list = testsupport::runPedsite(dir.path(), {"--list", "family.ged", "gänsehals"});
    EXPECT_EQ(list.status, 0) << list.err;
    EXPECT_NE(list.out.find("Greta Gänsehals"), std::string::npos) << list.out;
  }
}

// A death that says only DEAD is a death without date or place: the burial's place is
// never stored as the place of death.
TEST(HostileInput, ADeathThatSaysOnlyDeadTakesNoPlaceFromTheBurial) {
  ScratchDir dir;
  dir.write("family.ged",
            "0 HEAD\n0 @I1@ INDI\n1 NAME Ann /Lee/\n1 DEAT DEAD\n1 BURI\n2 DATE 1901\n"
            "2 PLAC Churchyard\n0 @I2@ INDI\n1 NAME Bob /Lee/\n1 DEAT\n2 DATE Deceased\n"
            "1 BURI\n2 PLAC Churchyard\n0 TRLR\n");
  RunResult run = ged2paf(dir, {"family.ged", "db"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_NE(run.out.find("  Deaths stored as Deceased:   2\n"), std::string::npos) << run.out;
  importtest::DatabaseView db = readDatabase(dir.file("db"));
  for (uint16_t rin : {1, 2}) {
    EXPECT_EQ(db.deathPlace(rin), "Deceased|||");
    EXPECT_EQ(db.deathDate(rin), kNoDate);
  }
  EXPECT_EQ(databaseBytes(dir.file("db")).find("Churchyard"), std::string::npos);
}

}  // namespace
