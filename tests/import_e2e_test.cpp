// ged2paf as a program: its command line, the summary, the database it leaves (and
// nothing else), the refusals (an existing database without -f, an unreadable file, too many
// individuals, a failed write, an input that is not a regular file), malformed lines
// reported by number, and notes read back through pedchart's notes pages.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "import_database_view.h"
#include "paf/paf_writer.h"
#include "support/e2e.h"
#include "support/zip_fixture.h"

#ifdef GED2PAF_BIN

namespace {

using testsupport::runGed2paf;
using testsupport::RunResult;
using testsupport::ScratchDir;
#ifdef GED2PAF_WITH_LIBZIP
using testsupport::writeZip;
#endif

// The five files that make up a converted database. Tests loop over this list to check that the
// files exist, are absent, or match another run byte for byte.
const std::vector<std::string> kDatabaseFiles = {"indiv2.dat", "marr2.dat", "namadd2.dat",
                                                 "name2.dat", "notes2.dat"};

// Each record here feeds a number checked later. Ann's note is inline and Bob's goes through the
// pointer @N1@, which gives two note records and two people with notes. @I9@ has no record, so it
// is the one dangling reference. The literal is split before "fn" because a \x escape takes in
// every hex digit after it, and "\xB6f" would be read as one oversized character.
const char* const kFamily =
    "0 HEAD\n1 CHAR UTF-8\n"
    "0 @I1@ INDI\n1 NAME Ann /Lee/\n1 SEX F\n1 BIRT\n2 DATE 1 JAN 1900\n2 PLAC Caf\xC3\xA9, "
    "\xC3\x9Eorsh\xC3\xB6"
    "fn\n1 NOTE First line con\n2 CONC tinued\n2 CONT\n2 CONT "
    "Second paragraph: caf\xC3\xA9\n2 CONT x\n1 FAMC @F1@\n"
    "0 @I2@ INDI\n1 NAME Bob /Lee/\n1 NOTE @N1@\n1 FAMS @F1@\n"
    "0 @I3@ INDI\n1 NAME Cat /Ray/\n1 FAMS @F1@\n"
    "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I3@\n1 CHIL @I1@\n1 CHIL @I9@\n"
    "0 @N1@ NOTE Father's note\n1 CONT on two lines\n"
    "0 TRLR\n";

// The warning of the family's one letter that code page 437 lacks (its thorn, U+00DE).
std::string thornReplaced(const std::string& input) {
  std::string name = "ged2paf: " + input + ": ";
  return name +
         "1 character replaced by '?' (bytes that do not read as UTF-8, or letters that code "
         "page 437 lacks); the first:\n" +
         name +
         "line 8: \"Caf\xC3\xA9, ?orsh\xC3\xB6"
         "fn\"\n" +
         name +
         "if the file is in another character set than UTF-8, name it with -c NAME; -u keeps "
         "every letter, in a database of UTF-8 texts\n";
}

// Checks the same conversion three ways: the messages, the set of files, and their bytes against a
// database built through PafWriter without any GEDCOM parsing.
TEST(ImportProgram, ConvertsAndSummarises) {
  ScratchDir dir;
  dir.write("family.ged", kFamily);
  RunResult run = runGed2paf(dir, {"family.ged", "db"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, thornReplaced("family.ged"));
  EXPECT_EQ(run.out,
            "Converted family.ged (UTF-8) into the PAF database in db\n"
            "  Individuals:                 3\n"
            "  Families:                    1\n"
            "  Individuals with notes:      2\n"
            "  Note records:                2\n"
            "  Name and place pieces:       7\n"
            "  Malformed lines skipped:     0\n"
            "  Dangling references skipped: 1\n"
            "  Unreadable dates left out:   0\n"
            "  Dates PAF cannot hold:       0\n"
            "  Days not in their month:     0\n"
            "  Deaths stored as Deceased:   0\n"
            "  Pieces cut to 17 bytes:      0\n"
            "  Characters replaced by '?':  1\n"
            "  Individuals kept private:    0\n"
            "  Marriages kept private:      0\n"
            "  Shared notes withheld:       0\n");
  // The five files under their own names, no temporary left.
  for (const std::string& name : kDatabaseFiles) EXPECT_TRUE(dir.exists("db/" + name)) << name;

  // The same database made through the writer directly, file for file.
  paf::PafWriter expected;
  // People are added in the order of the INDI records, since the calls below refer to them by
  // number: Ann is 1, Bob 2 and Cat 3. Another order would also change the bytes compared at the
  // end.
  paf::PersonData ann;
  ann.given[0] = "Ann";
  ann.surname = "Lee";
  ann.sex = 'F';
  ann.birthDate = paf::packDate(1900, 1, 1);
  ann.birthPlace = {"Caf\x82",
                    "?orsh\x94"
                    "fn",
                    "", ""};
  expected.addPerson(ann);
  // CONC joins without a space, so "con" and "tinued" make one word, while each CONT starts a new
  // line. The bare CONT has to survive as an empty line.
  expected.setNotes(1, {"First line continued", "", "Second paragraph: caf\x82", "x"});
  paf::PersonData bob;
  bob.given[0] = "Bob";
  bob.surname = "Lee";
  bob.sex = 'M';  // the husband of F1, who has no SEX
  expected.addPerson(bob);
  expected.setNotes(2, {"Father's note", "on two lines"});
  paf::PersonData cat;
  cat.given[0] = "Cat";
  cat.surname = "Ray";
  // Cat has no SEX line either; she gets 'F' from being the wife of F1.
  cat.sex = 'F';
  expected.addPerson(cat);
  // The marriage is made first because its result tells addChild which family to use. The second
  // CHIL, @I9@, is not added, as the converter drops it as dangling.
  expected.addChild(expected.addMarriage(2, 3), 1);
  ScratchDir made;
  ASSERT_TRUE(expected.write(made.path()));
  for (const std::string& name : kDatabaseFiles) {
    // Comparing inside EXPECT_TRUE keeps the binary contents out of a failure message, which gives
    // the file's name instead.
    EXPECT_TRUE(dir.read("db/" + name) == made.read(name)) << name << " differs";
  }
}
TEST(ImportProgram, KeepsAnExistingDatabaseUnlessForced) {
  ScratchDir dir;
  dir.write("family.ged", kFamily);
  dir.write("notes2.dat", "precious");
  // Without a FOLDER argument the database goes into the working directory, which the message
  // calls ".". A single one of the five files is enough for the refusal.
  RunResult refused = runGed2paf(dir, {"family.ged"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err,
            "ged2paf: . already holds a PAF database (notes2.dat); give -f to overwrite it\n");
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"family.ged", "notes2.dat"}));
  EXPECT_EQ(dir.read("notes2.dat"), "precious");

  RunResult forced = runGed2paf(dir, {"-f", "family.ged"});
  EXPECT_EQ(forced.status, 0);
  EXPECT_EQ(forced.err, thornReplaced("family.ged"));
  EXPECT_NE(dir.read("notes2.dat"), "precious");
  // The input plus the five database files make six, so the forced run leaves no temporary file
  // behind either.
  EXPECT_EQ(dir.list().size(), 6u);
}

// The refusals share one folder, and the listing at the end shows that none of them left a file or
// a folder.
TEST(ImportProgram, RefusesWhatItCannotDo) {
  ScratchDir dir;
  RunResult usage = runGed2paf(dir, {});
  EXPECT_EQ(usage.status, 1);
  EXPECT_EQ(usage.err, "usage: ged2paf [-f] [-u] [-c CHARSET] [-x XREFS] INPUT [FOLDER]\n");
  EXPECT_EQ(runGed2paf(dir, {"-q", "a.ged"}).status, 1);
  EXPECT_EQ(runGed2paf(dir, {"a.ged", "-x"}).status, 1);
  EXPECT_EQ(runGed2paf(dir, {"a.ged", "b", "c"}).status, 1);

  RunResult missing = runGed2paf(dir, {"missing.ged"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err, "ged2paf: cannot read missing.ged: No such file or directory\n");

  dir.write("empty.ged", "");
  RunResult empty = runGed2paf(dir, {"empty.ged"});
  EXPECT_EQ(empty.status, 1);
  EXPECT_EQ(empty.err, "ged2paf: empty.ged is refused: the file is empty; nothing was written\n");
  // A file that is not GEDCOM at all is refused at once, in one line.
  std::string prose;
  // The 150 lines have no level numbers. Reported one by one as malformed they would flood the
  // error output, so the exact comparison below also proves that a single message comes out.
  for (int i = 0; i < 150; ++i) prose += "Line " + std::to_string(i) + " of a letter home.\n";
  dir.write("letter.txt", prose);
  RunResult letter = runGed2paf(dir, {"letter.txt"});
  EXPECT_EQ(letter.status, 1);
  EXPECT_EQ(letter.out, "");
  EXPECT_EQ(letter.err,
            "ged2paf: letter.txt is refused: it is not a GEDCOM file (it does not begin with "
            "\"0 HEAD\"); nothing was written\n");
  EXPECT_EQ(runGed2paf(dir, {"."}).err, "ged2paf: cannot read .: Is a directory\n");
  // Opening a FIFO for reading waits for a writer, and there is none here. The program has to look
  // at the file's type before such an open, or this test would hang.
  ASSERT_EQ(mkfifo(dir.file("fifo.ged").c_str(), 0600), 0);  // would block a reader
  EXPECT_EQ(runGed2paf(dir, {"fifo.ged"}).err,
            "ged2paf: cannot read fifo.ged: not a regular file\n");
  // Removed so that the final listing names only the inputs that were written as regular files.
  std::filesystem::remove(dir.file("fifo.ged"));

  // The records are well formed but include no INDI. This run names a folder, db, and its absence
  // from the listing below shows that the refusal comes before the folder is made.
  dir.write("families.ged", "0 HEAD\n0 @F1@ FAM\n1 MARR\n2 DATE 1900\n0 @N1@ NOTE x\n0 TRLR\n");
  RunResult nobody = runGed2paf(dir, {"families.ged", "db"});
  EXPECT_EQ(nobody.status, 1);
  EXPECT_EQ(nobody.out, "");
  EXPECT_EQ(nobody.err,
            "ged2paf: families.ged is refused: the file holds no individuals (INDI records), "
            "nothing to convert; nothing was written\n");
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"empty.ged", "families.ged", "letter.txt"}));
}

// A file beyond what a PAF database can number is refused, and the message points to
// pedsite, which publishes it from the file itself.
TEST(ImportProgram, RefusesWhatADatabaseCannotHoldPointingToPedsite) {
  // Counting from 0 up to and including 65535 gives 65,536 records, one more than the limit of
  // 65,535.
  std::string individuals = "0 HEAD\n";
  for (int i = 0; i <= 65535; ++i) individuals += "0 INDI\n";
  // The single INDI matters: without it the file would be refused for holding no individuals, and
  // the family limit would not be reached.
  std::string families = "0 HEAD\n0 INDI\n";
  for (int i = 0; i <= 65535; ++i) families += "0 FAM\n";
  std::string pieces = "0 HEAD\n";
  // This loop stops one earlier than the two above, at 65,535 individuals, which is still allowed.
  // Their names N0 to N65534 all differ, so they need 65,535 pieces, one more than the 65,534
  // available. Repeated names would share a piece and miss the limit.
  for (int i = 0; i < 65535; ++i) pieces += "0 INDI\n1 NAME N" + std::to_string(i) + "\n";
  const struct {
    const char* file;
    std::string gedcom;
    std::string why;
  } cases[] = {
      {"many.ged", individuals,
       "the file holds 65536 individuals; a PAF database holds at most 65,535"},
      {"families.ged", families,
       "the file holds 65536 families; a PAF database holds at most 65,535"},
      {"my names.ged", pieces, "the names and places need more than 65,534 name pieces"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // A new folder for each case, so that the listing can be expected to hold the input and
    // nothing else.
    ScratchDir dir;
    dir.write(c.file, c.gedcom);
    RunResult run = runGed2paf(dir, {c.file, "db"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "ged2paf: " + std::string(c.file) + " is refused: " + c.why +
                           "; nothing was written; pedsite publishes such a file as a web site "
                           "(pedsite FILE OUTDIR)\n");
    EXPECT_EQ(dir.list(), std::vector<std::string>{c.file});
  }
}

// GED2PAF_THREADS takes a whole number of threads from 1 to 1024, which changes
// nothing written; an empty value is none; anything else ends the run before the
// folder is made.
TEST(ImportProgram, TheThreadsVariableTakesAWholeNumber) {
  ScratchDir dir;
  dir.write("family.ged", kFamily);
  // The reference run: every accepted value below must give the same files and the same warning as
  // this one.
  RunResult plain = runGed2paf(dir, {"family.ged", "plain"});
  ASSERT_EQ(plain.status, 0) << plain.err;
  // Both ends of the range are tried. "00002" shows that leading zeros are accepted and do not
  // change how the number is read.
  for (const char* value : {"1", "2", "16", "1024", "00002", ""}) {
    SCOPED_TRACE(value);
    testsupport::RunSpec command = testsupport::ged2pafCommand(dir.path(), {"family.ged", "db"});
    command.setEnv = {{"GED2PAF_THREADS", value}};
    RunResult run = testsupport::runProgram(command);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, plain.err);
    for (const std::string& name : kDatabaseFiles) {
      EXPECT_EQ(dir.read("db/" + name), dir.read("plain/" + name)) << name;
    }
    // Without this the next value would be refused, because db would already hold a database and
    // -f is not given. It also leaves db absent for the check in the second loop.
    std::filesystem::remove_all(dir.file("db"));
  }
  // 0 and 1025 lie just outside the range, and 99999999999 does not fit in 32 bits. "2 " and "+2"
  // show that a trailing space or a plus sign is refused, although common number parsers such as
  // strtol would read a 2 from both.
  for (const char* value : {"0", "1025", "99999999999", "-1", "two", "2 ", "+2"}) {
    SCOPED_TRACE(value);
    testsupport::RunSpec command = testsupport::ged2pafCommand(dir.path(), {"family.ged", "db"});
    command.setEnv = {{"GED2PAF_THREADS", value}};
    RunResult run = testsupport::runProgram(command);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, std::string("ged2paf: GED2PAF_THREADS must be a whole number of threads "
                                   "from 1 to 1024 (1 reads in one reading), not '") +
                           value + "'\n");
    EXPECT_FALSE(dir.exists("db"));
  }
}

// Usage errors say what is wrong above the usage line, with nothing written; the
// long forms, joined values and grouped letters read as the short options do.
TEST(ImportProgram, ReadsItsCommandLineGnuStyle) {
  const std::string usage = "usage: ged2paf [-f] [-u] [-c CHARSET] [-x XREFS] INPUT [FOLDER]\n";
  // One bad command line and the complaint it should draw. An empty complaint, as for "-f" without
  // an input, means that the usage line stands alone.
  struct Refused {
    std::vector<std::string> args;
    std::string said;  // the line above the usage line
  } refused[] = {
      {{"-f"}, ""},
      {{"-q", "a.ged"}, "invalid option -- 'q'"},
      {{"-fq", "a.ged"}, "invalid option -- 'q'"},
      {{"a.ged", "-x"}, "option requires an argument -- 'x'"},
      {{"a.ged", "--charset"}, "option '--charset' requires an argument"},
      {{"--force=1", "a.ged"}, "option '--force' doesn't allow an argument"},
      {{"--forc", "a.ged"}, "unrecognized option '--forc'"},
      {{"a.ged", "b", "c"}, "extra operand 'c'"},
  };
  // "--forc" is in the list because getopt_long would take it as a short form of --force; this
  // program wants long options in full. "-fq" shows that a bad letter is found inside a group too.
  for (const Refused& r : refused) {
    ScratchDir dir;
    RunResult run = runGed2paf(dir, r.args);
    EXPECT_EQ(run.status, 1) << r.said;
    EXPECT_EQ(run.out, "") << r.said;
    EXPECT_EQ(run.err, (r.said.empty() ? "" : "ged2paf: " + r.said + "\n") + usage);
    EXPECT_EQ(dir.list(), std::vector<std::string>{}) << r.said;
  }

  ScratchDir dir;
  // --help takes effect as soon as it is reached: the operand before it is not opened, and the
  // unknown option after it is not reported. The text goes to standard output with status 0.
  RunResult help = runGed2paf(dir, {"a.ged", "--help", "--bogus"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: ged2paf [OPTION]... INPUT [FOLDER]\n", 0), 0u) << help.out;
  for (const char* option : {"-f, --force", "-u, --utf8", "-c, --charset CHARSET",
                             "-x, --xrefs XREFS", "--help", "--version"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
  EXPECT_EQ(help.err, "");
  RunResult version = runGed2paf(dir, {"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "ged2paf (pedchart) 1.0.0\n");
  EXPECT_EQ(dir.list(), std::vector<std::string>{});

  dir.write("family.ged", kFamily);
  // The reference for the spellings below. It writes to "one" and "x1" while they write to "two"
  // and "x2", so the results can be compared side by side.
  RunResult shortForms = runGed2paf(dir, {"-u", "-c", "UTF-8", "-x", "x1", "family.ged", "one"});
  ASSERT_EQ(shortForms.status, 0) << shortForms.err;
  // Each row means -u, -c UTF-8 and -x x2 with the same operands. "-ucUTF-8" is -u followed by -c
  // with its value joined on, and "-xx2" is -x with the value x2. "--" ends the options, and the
  // last row shows options read after the operands and force given twice.
  struct Spelling {
    std::vector<std::string> args;
  } spellings[] = {
      {{"--utf8", "--charset", "UTF-8", "--xrefs", "x2", "family.ged", "two"}},
      {{"--utf8", "--charset=UTF-8", "--xrefs=x2", "family.ged", "two"}},
      {{"-ucUTF-8", "-xx2", "family.ged", "--", "two"}},
      {{"family.ged", "two", "-fu", "-cUTF-8", "--force", "-x", "x2"}},
  };
  for (const Spelling& spelling : spellings) {
    RunResult run = runGed2paf(dir, spelling.args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, shortForms.err);
    for (const std::string& file : kDatabaseFiles) {
      EXPECT_EQ(dir.read("two/" + file), dir.read("one/" + file)) << file;
    }
    EXPECT_EQ(dir.read("x2"), dir.read("x1"));
    // Clears the database so that the next spelling, which may lack -f, is not refused. The map x2
    // stays in place and the next run writes over it: -f guards the database, not the map.
    std::filesystem::remove_all(dir.file("two"));
  }
}

// The map written by -x has one line per individual: the RIN, a tab, and the xref.
TEST(ImportProgram, WritesTheXrefOfEveryRin) {
  ScratchDir dir;
  // RINs follow the INDI records in file order, whatever their xrefs and whatever
  // records stand between them; a record without an xref keeps its RIN.
  dir.write("family.ged",
            "0 HEAD\n1 CHAR UTF-8\n0 @F1@ FAM\n1 HUSB @P9@\n0 @P9@ INDI\n1 NAME Ann /Lee/\n"
            "0 INDI\n1 NAME No /Xref/\n0 @N1@ NOTE x\n0 @\xC3\x89lise_2@ INDI\n0 TRLR\n");
  RunResult run = runGed2paf(dir, {"-x", "xrefs.txt", "family.ged", "db"});
  EXPECT_EQ(run.status, 0) << run.err;
  // @P9@ gets RIN 1 although the family mentions it before its record. RIN 2 has no xref but keeps
  // its line and its tab, so line n stays the line of RIN n. The third xref keeps its UTF-8
  // letter.
  EXPECT_EQ(dir.read("xrefs.txt"), "1\t@P9@\n2\t\n3\t@\xC3\x89lise_2@\n");
  EXPECT_TRUE(dir.exists("db/indiv2.dat"));

  // -f is needed because the first run left a database in db. The map is written after the
  // database, so a failure here gives status 1 with the database already in place, and the message
  // has to say both.
  RunResult unwritable = runGed2paf(dir, {"-f", "-x", "none/xrefs.txt", "family.ged", "db"});
  EXPECT_EQ(unwritable.status, 1);
  EXPECT_EQ(unwritable.out, "");
  EXPECT_EQ(unwritable.err,
            "ged2paf: the database was written into db, but the xref map none/xrefs.txt cannot "
            "be written: No such file or directory\n");
  EXPECT_FALSE(dir.exists("none"));

  // A map name that is another name of a file (a hard link) is not written through.
  dir.write("kept.txt", "kept\n");
  std::filesystem::create_hard_link(dir.file("kept.txt"), dir.file("linked.txt"));
  RunResult linked = runGed2paf(dir, {"-f", "-x", "linked.txt", "family.ged", "db"});
  EXPECT_EQ(linked.status, 1);
  EXPECT_EQ(linked.err,
            "ged2paf: the database was written into db, but the xref map linked.txt cannot be "
            "written: " +
                std::string(std::strerror(EMLINK)) + "\n");
  EXPECT_EQ(dir.read("linked.txt"), "kept\n");
  // A count of 2 shows that the link was not replaced by a new file either; renaming a file over
  // linked.txt would have dropped it to 1.
  EXPECT_EQ(std::filesystem::hard_link_count(dir.file("kept.txt")), 2u);
}

// The files are first written under names ending in .ged2paf-tmp. When one fails, neither a
// finished file nor a temporary may remain, as a partial set would be of no use and would make the
// next run ask for -f.
TEST(ImportProgram, AFailedWriteLeavesNoDatabase) {
  ScratchDir dir;
  std::string gedcom = "0 HEAD\n";
  for (int i = 0; i < 200; ++i) gedcom += "0 INDI\n1 NAME P" + std::to_string(i) + " /Q/\n";
  dir.write("big.ged", gedcom);
  // The last argument limits the size of a file the program may write, which makes a write fail
  // partway with "File too large" without needing a full disk.
  RunResult run = runGed2paf(dir, {"big.ged", "db"}, 4096);  // indiv2.dat needs 18,492 bytes
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "ged2paf: cannot write the database into db: db/name2.dat.ged2paf-tmp: File too "
            "large\n");
  // The folder made for the database does stay, unlike in the refusals that come before any
  // writing.
  EXPECT_TRUE(testsupport::fileExists(dir.file("db")));
  for (const std::string& name : kDatabaseFiles) {
    EXPECT_FALSE(dir.exists("db/" + name)) << name;
    EXPECT_FALSE(dir.exists("db/" + name + ".ged2paf-tmp")) << name;
  }
}

// 64 MB of short lines of notes with an address space of 20 MB: the program starts,
// the notes that a database could still hold do not fit. (AddressSanitizer reserves
// far more than that for itself.)
TEST(ImportProgram, RunningOutOfMemoryEndsWithAMessage) {
#ifdef __SANITIZE_ADDRESS__
  // GTEST_SKIP returns from the test, so the large file below is not built in such a run.
  GTEST_SKIP() << "an address-space limit does not work with AddressSanitizer";
#endif
  ScratchDir dir;
  std::string gedcom = "0 HEAD\n0 @I1@ INDI\n1 NAME Ann /Lee/\n";
  // At 29 bytes a line this makes about 2.3 million notes, all belonging to one individual.
  const std::string line = "1 NOTE a short line of notes\n";
  while (gedcom.size() < 64 * 1024 * 1024) gedcom += line;
  dir.write("big.ged", gedcom);
  // The command is filled in by hand here because this test needs the address-space limit.
  testsupport::RunSpec command;
  command.program = GED2PAF_BIN;
  command.args = {"big.ged", "db"};
  command.workDir = dir.path();
  // The limit is less than a third of the input's size, so the program cannot hold the whole file
  // in memory.
  command.addressSpaceLimit = 20 * 1024 * 1024;
  RunResult run = testsupport::runProgram(command);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "ged2paf: not enough memory to convert the file; nothing was written\n");
  // Memory has to run out before the output folder is made; otherwise db would be listed here.
  EXPECT_EQ(dir.list(), std::vector<std::string>{"big.ged"});
}

TEST(ImportProgram, WarnsWhenTheDeclaredCharacterSetDoesNotFit) {
  ScratchDir dir;
  dir.write("mac.ged",
            "0 HEAD\n1 CHAR MACINTOSH\n0 @I1@ INDI\n1 NAME J\xF6rg /M\xFCller/\n"
            "1 BIRT\n2 PLAC K\xF6ln\n0 TRLR\n");
  RunResult run = runGed2paf(dir, {"mac.ged", "db"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err,
            "ged2paf: mac.ged: declared MACINTOSH, but its letters read as Latin-1; read as "
            "Windows-1252\n");
  EXPECT_EQ(run.out.substr(0, run.out.find('\n')),
            "Converted mac.ged (Windows-1252) into the PAF database in db");
  importtest::DatabaseView db = importtest::readDatabase(dir.file("db"));
  EXPECT_EQ(db.name(1), "J\x94rg|||M\x81ller|");
  EXPECT_EQ(db.birthPlace(1), "K\x94ln|||");
}

TEST(ImportProgram, ReadsGedzipPackages) {
  ScratchDir dir;
  // The smallest zip archive: no entry, only the end of its directory.
  dir.write("empty.gdz", std::string("PK\x05\x06", 4) + std::string(18, '\0'));
  // Status 1 and an empty standard output are expected with and without libzip; only the message
  // depends on the build.
  RunResult empty = runGed2paf(dir, {"empty.gdz", "db"});
  EXPECT_EQ(empty.status, 1);
  EXPECT_EQ(empty.out, "");
#ifdef GED2PAF_WITH_LIBZIP
  EXPECT_FALSE(dir.exists("db"));
  EXPECT_EQ(empty.err,
            "ged2paf: empty.gdz is refused: the GEDZIP package holds no gedcom.ged; nothing was "
            "written\n");
  dir.write("family.ged", kFamily);
  // The same GEDCOM converted without a package, as the reference for the packaged run.
  ASSERT_EQ(runGed2paf(dir, {"family.ged", "plain"}).status, 0);
  // The photo comes first, so the GEDCOM file has to be found by its name and not by its place in
  // the archive.
  writeZip(dir.file("family.gdz"),
           {{"photos/ann.jpg", std::string("\xFF\xD8\xFF", 3)}, {"gedcom.ged", kFamily}});
  RunResult packaged = runGed2paf(dir, {"family.gdz", "db"});
  EXPECT_EQ(packaged.status, 0);
  EXPECT_EQ(packaged.err, thornReplaced("family.gdz"));
  EXPECT_EQ(packaged.out.substr(0, packaged.out.find('\n')),
            "Converted family.gdz (UTF-8) into the PAF database in db");
  for (const std::string& name : kDatabaseFiles) {
    EXPECT_TRUE(dir.read("db/" + name) == dir.read("plain/" + name)) << name << " differs";
  }
  // Only an entry named exactly gedcom.ged, at the top, is the GEDCOM file.
  writeZip(dir.file("other.gdz"), {{"GEDCOM.GED", kFamily}, {"data/gedcom.ged", kFamily}});
  RunResult other = runGed2paf(dir, {"other.gdz", "other"});
  EXPECT_EQ(other.status, 1);
  EXPECT_EQ(other.err,
            "ged2paf: other.gdz is refused: the GEDZIP package holds no gedcom.ged; nothing was "
            "written\n");
  // A damaged archive, whatever its name.
  std::string damaged = dir.read("family.gdz");
  // A zip archive keeps its directory at the end, so cutting off the second half loses it. The
  // opening bytes remain, and by them the file is still taken for a zip archive despite its .ged
  // name.
  damaged.resize(damaged.size() / 2);
  dir.write("damaged.ged", damaged);
  RunResult broken = runGed2paf(dir, {"damaged.ged", "broken"});
  EXPECT_EQ(broken.status, 1);
  // Only the start of the message is compared, since the reason after the colon is not fixed by
  // this test.
  EXPECT_EQ(
      broken.err.rfind("ged2paf: damaged.ged is refused: it is not a readable zip archive: ", 0),
      0u)
      << broken.err;
  EXPECT_FALSE(dir.exists("other"));
  EXPECT_FALSE(dir.exists("broken"));
#else
  // A build without libzip still recognises the package and says what to do, instead of calling it
  // something other than GEDCOM.
  EXPECT_EQ(empty.err,
            "ged2paf: empty.gdz is refused: it is a GEDZIP package (a zip archive), and this "
            "ged2paf was built without libzip, so it cannot read one; unzip it and convert its "
            "gedcom.ged; nothing was written\n");
  EXPECT_FALSE(dir.exists("db"));
#endif
}

TEST(ImportProgram, ReportsMalformedLinesByNumber) {
  ScratchDir dir;
  dir.write("bad.ged",
            "0 HEAD\n1 CHAR ASCII\nNAME without level\n0 @I1@ INDI\n1 NAME Ann /Lee/\n"
            "3 DATE 1850\n1 SE*X F\n0 TRLR\n");
  RunResult run = runGed2paf(dir, {"bad.ged"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err,
            "ged2paf: bad.ged line 3: no level number; line skipped\n"
            "ged2paf: bad.ged line 6: level jumps too deep; line skipped\n"
            "ged2paf: bad.ged line 7: bad character in the tag; line skipped\n");
  EXPECT_NE(run.out.find("  Malformed lines skipped:     3\n"), std::string::npos);
  // Ann is still converted, although two of the skipped lines stand within her record.
  EXPECT_NE(run.out.find("  Individuals:                 1\n"), std::string::npos);
}

TEST(ImportProgram, NotesPrintThroughPedchart) {
  ScratchDir dir;
  dir.write("family.ged", kFamily);
  // The database goes into the working directory, where pedchart is then run.
  ASSERT_EQ(runGed2paf(dir, {"family.ged"}).status, 0);
  dir.writeSimpleFrames();
  RunResult chart = testsupport::runPedchart(dir.path(), {"-n", "1", "-r", "1"});
  ASSERT_EQ(chart.status, 0) << chart.err;
  std::string page = dir.read("ped_001.html");
  const std::string annNotes =
      "\nAnn Lee [1]\n"
      "  First line continued\n"
      " \n"
      "  Second paragraph: caf\xC3\xA9\n"
      "  x\n";
  EXPECT_NE(page.find(annNotes), std::string::npos) << page;
  // Bob's text comes from the shared record @N1@, so this also shows that the pointer was followed
  // to the right person.
  EXPECT_NE(page.find("\nBob Lee [2]\n  Father's note\n  on two lines\n"), std::string::npos)
      << page;
}

}  // namespace

#else
// Stands in for the tests above when GED2PAF_BIN is not defined, so that the test run reports a
// skip instead of silently having no ImportProgram tests.
TEST(ImportProgram, NeedsTheProgram) {
  GTEST_SKIP() << "ged2paf is not built";
}
#endif
