// pedsite's command line: --help and --version, usage errors in the GNU form (an empty
// operand among them), inputs that are missing or are no family tree, a frames folder
// with symbolic links in it, and --list, which prints the people of a GEDCOM file or
// a PAF folder (all of them, or those whose name matches the words) as the charts
// show them and leaves no scratch folder behind.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "paf/paf_writer.h"
#include "support/site_support.h"

#ifdef PEDSITE_BIN

namespace {

namespace fs = std::filesystem;
using testsupport::RunResult;
using testsupport::ScratchDir;

// All three runs share one empty scratch folder, so the last check covers them together. The
// summary is compared to the letter, while the option list is only searched for each option, so
// the descriptions of the options can be reworded without touching this test.
TEST(SiteCommandLine, HelpAndVersionAnswerOnStandardOutput) {
  ScratchDir dir;
  RunResult help = testsupport::runPedsite(dir.path(), {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  // The output is cut at its first blank line, so the expected text ends without a newline. With
  // no blank line at all, find gives npos, the whole help is compared and the check fails.
  EXPECT_EQ(help.out.substr(0, help.out.find("\n\n")),
            "Usage: pedsite [OPTION]... INPUT OUTDIR\n"
            "  or:  pedsite --list INPUT [WORD]...\n"
            "Publish a family tree as a web site: linked HTML pedigree charts on which everyone\n"
            "stands, from one person's ancestry on, a page part for every person with his\n"
            "parents, marriages, children, brothers and sisters and notes, and an index of all.\n"
            "INPUT is a GEDCOM file (.ged, .gdz) or a folder holding a PAF 2.x database, which\n"
            "is only read. OUTDIR is made anew and receives the pages and nothing else.");
  for (const char* option :
       {"--person WHO", "--spouse WHO", "--ancestors-only", "--title TEXT", "--living-years N",
        "--show-living", "--no-notes", "--rins", "--prefix TEXT", "--frames DIR", "--force",
        "--list", "--help", "--version"}) {
    // The two spaces before and the one after tie the match to an entry of the option list:
    // "--list" in the usage line at the top has one space before it and does not count, and a
    // longer option cannot stand in for a shorter one.
    EXPECT_NE(help.out.find(std::string("  ") + option + " "), std::string::npos) << option;
  }
  // --help wins over what follows it; an error before it is reported.
  EXPECT_EQ(testsupport::runPedsite(dir.path(), {"x", "--help", "--bogus"}).out, help.out);
  RunResult version = testsupport::runPedsite(dir.path(), {"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "pedsite (pedchart) 1.0.0\n");
  EXPECT_TRUE(dir.list().empty());
}

// The operands "a", "b" and "family.ged" name nothing in the empty scratch folder. Each message is
// about the command line and not about a missing file, which shows that the arguments are judged
// before INPUT is looked up.
TEST(SiteCommandLine, UsageErrorsSayWhatIsWrong) {
  // Each message is only the middle of what is printed; the loop puts "pedsite: " before it and
  // the hint at --help after it. Several rows fix a choice: "--" and "-5" after an option are
  // taken as its value, INPUT is named first when both operands are empty, a prefix of 68 letters
  // is the first length past the limit of 67, and an option that does not go with --list is
  // refused whether it stands before or after it.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{}, "missing INPUT and OUTDIR"},
      {{"family.ged"}, "missing OUTDIR after 'family.ged'"},
      {{"a", "b", "c"}, "extra operand 'c'"},
      {{"--bogus", "a", "b"}, "unrecognized option '--bogus'"},
      {{"-h"}, "invalid option -- 'h'"},
      {{"a", "b", "--person"}, "option '--person' requires an argument"},
      {{"--force=yes", "a", "b"}, "option '--force' doesn't allow an argument"},
      {{"--person=", "a", "b"}, "--person needs a RIN, an xref such as @I57@ or a name"},
      {{"--person", "--", "a", "b"},
       "--person '--' holds no letters or digits; give a RIN, an xref such as @I57@ or words of "
       "a name"},
      // An empty operand names nothing: refused before anything is looked at.
      {{"a", ""}, "OUTDIR is empty: name the folder to make the site in"},
      {{"", "b"}, "INPUT is empty: name a GEDCOM file or a folder holding a PAF database"},
      {{"", ""}, "INPUT is empty: name a GEDCOM file or a folder holding a PAF database"},
      {{"--list", ""}, "INPUT is empty: name a GEDCOM file or a folder holding a PAF database"},
      {{"--list", "a", "ash", ""},
       "a WORD is empty: give words of a name, or none to list everyone"},
      {{"--living-years", "0", "a", "b"},
       "invalid --living-years '0': give a number of years "
       "from 1 to 32767 (or --show-living)"},
      {{"--living-years=40000", "a", "b"},
       "invalid --living-years '40000': give a number of "
       "years from 1 to 32767 (or --show-living)"},
      {{"--living-years", "-5", "a", "b"},
       "invalid --living-years '-5': give a number of years "
       "from 1 to 32767 (or --show-living)"},
      {{"--show-living", "--living-years", "50", "a", "b"},
       "--show-living and --living-years exclude each other"},
      {{"--prefix", "my site", "a", "b"},
       "invalid --prefix 'my site': give 1 to 67 letters, digits, '-', '_' or '.', not "
       "beginning with '.'"},
      {{"--prefix", ".hidden", "a", "b"},
       "invalid --prefix '.hidden': give 1 to 67 letters, digits, '-', '_' or '.', not "
       "beginning with '.'"},
      {{"--prefix", std::string(68, 'p'), "a", "b"},
       "invalid --prefix '" + std::string(68, 'p') +
           "': give 1 to 67 letters, digits, '-', '_' or '.', not beginning with '.'"},
      {{"--frames=", "a", "b"}, "--frames needs a folder"},
      {{"--list"}, "--list needs INPUT"},
      {{"--list", "--person", "1", "a"}, "--person does not go with --list"},
      {{"--force", "--list", "a"}, "--force does not go with --list"},
      {{"--list", "a", "--show-living"}, "--show-living does not go with --list"},
      {{"--spouse=", "a", "b"}, "--spouse needs a RIN, an xref, a name or 'none'"},
      {{"--title=", "a", "b"}, "--title needs a text"},
  };
  ScratchDir dir;
  for (const auto& [args, message] : cases) {
    RunResult run = testsupport::runPedsite(dir.path(), args);
    EXPECT_EQ(run.status, 1) << message;
    EXPECT_EQ(run.out, "");
    // The whole error stream is compared, so a second complaint about the same command line would
    // fail the case as well as a wrong one.
    EXPECT_EQ(run.err, "pedsite: " + message + "\nTry 'pedsite --help' for more information.\n");
  }
  // The folder is shared by the cases above, so one look at the end shows whether any of them made
  // something.
  EXPECT_TRUE(dir.list().empty());
}

// The same file can be refused in two ways. For --list, head.ged is reported by pedsite alone; for
// a site, ged2paf refuses it first and pedsite adds its own line, so both lines are expected in
// that order.
TEST(SiteCommandLine, InputsThatAreNoFamilyTreeAreRefused) {
  ScratchDir dir;
  dir.write("empty.ged", "");
  dir.write("head.ged", "0 HEAD\n1 CHAR UTF-8\n0 TRLR\n");
  // This folder has two uses: it is an INPUT that holds no database, and it is the TMPDIR of the
  // runs below. It has to stay empty for both, so nothing may be written into it here.
  fs::create_directory(dir.file("folder"));
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"missing.ged", "site"}, "pedsite: missing.ged: No such file or directory\n"},
      {{"--list", "missing.ged"}, "pedsite: missing.ged: No such file or directory\n"},
      {{"/dev/null", "site"},
       "pedsite: /dev/null is a character device, not a regular file; INPUT is a GEDCOM file or "
       "a folder holding a PAF database, named by its path (ged2paf reads the file in a "
       "process of its own, and more than once): save what it gives to a file and name that "
       "file\n"},
      {{"folder", "site"},
       "pedsite: folder is no PAF database: it holds no name2.dat (a folder "
       "as INPUT holds the five files of a PAF 2.x database)\n"},
      {{"--list", "empty.ged"}, "pedsite: empty.ged is refused: the file is empty\n"},
      {{"--list", "head.ged"}, "pedsite: head.ged holds no individuals\n"},
      {{"head.ged", "site"},
       "ged2paf: head.ged is refused: the file holds no individuals (INDI records), nothing to "
       "convert; nothing was written\n"
       "pedsite: head.ged could not be converted (see ged2paf's message)\n"},
  };
  for (const auto& [args, message] : cases) {
    testsupport::SiteRun how;
    how.env = {{"TMPDIR", dir.file("folder")}};
    RunResult run = testsupport::runPedsite(dir.path(), args, how);
    EXPECT_EQ(run.status, 1) << message;
    EXPECT_EQ(run.err, message);
  }
  // No "site" in the list means that the refused runs left no OUTDIR, not even an empty one.
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"empty.ged", "folder", "head.ged"}));
  // As TMPDIR pointed here, an empty folder shows that the runs left no temporary files, also
  // where ged2paf had been started.
  EXPECT_TRUE(fs::is_empty(dir.file("folder")));
}

TEST(SiteCommandLine, NamesThatCannotBeUsedEndWithAMessage) {
  // Never an abort: each ends with status 1, what is wrong, and nothing made.
  ScratchDir dir;
  const std::string gedcom = testsupport::exampleGedcom();
  // 250 letters fit the usual limit of 255 bytes for a file name, but the working folder's name
  // adds a dot in front and ".pedsite" behind: 1 + 250 + 8 = 259. A much shorter name would no
  // longer reach this message.
  const std::string longName(250, 'y');  // a folder name, but too long for one beside it
  // 5000 letters are beyond the limits of Linux for one name and for a whole path (4096), so the
  // system itself refuses it as INPUT with "File name too long".
  const std::string tooLong(5000, 'x');
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{gedcom, longName},
       "the name " + longName + " is too long: pedsite works beside it in a folder ." + longName +
           ".pedsite; name a shorter one"},
      {{gedcom, tooLong},
       "the name " + tooLong + " is too long: pedsite works beside it in a folder ." + tooLong +
           ".pedsite; name a shorter one"},
      {{tooLong, "site"}, tooLong + ": File name too long"},
      {{gedcom, "/"}, "cannot make the site in /; name a new folder"},
      {{"--frames", tooLong, gedcom, "site"},
       "the frames folder " + tooLong +
           " holds no readable ped_hdr.txt; --frames names a folder with ped_hdr.txt, "
           "ped_tail.txt, ndx_hdr.txt and ndx_tail.txt"},
  };
  for (const auto& [args, message] : cases) {
    // Some messages hold the name of 5000 letters, so the trace shows just the first 60
    // characters.
    SCOPED_TRACE(message.substr(0, 60));
    RunResult run = testsupport::runPedsite(dir.path(), args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "pedsite: " + message + "\n");
    EXPECT_TRUE(dir.list().empty());
  }
}

TEST(SiteCommandLine, AFramesFolderPublishesOnlyTheFilesThatLieInIt) {
  // A symbolic link among the frame files, or among or on the way to the files they
  // link to, is refused before any work with a message that names it; a FIFO there is
  // passed over like any name the folder holds no file under.
  struct Case {
    const char* what;
    std::string link;    // the symbolic link in the frames folder
    std::string target;  // where it leads
    // Empty when the link is itself the file wanted, as with style.css; the message then leaves
    // out the part that says what the link is on the way to.
    std::string linked;  // the name the frame files link to, when not the link itself
  };
  // This folder is where pedsite runs and where the targets lie, outside the frames folder, so
  // publishing one of them would mean following the link.
  ScratchDir dir;
  dir.write("secret.txt", "secret");
  fs::create_directory(dir.file("pictures"));
  dir.write("pictures/logo.png", "logo");
  const Case cases[] = {
      {"a link to a secret file", "style.css", dir.file("secret.txt"), ""},
      {"etc -> /etc", "etc", "/etc", "etc/passwd"},
      {"a link to a folder", "img", dir.file("pictures"), "img/logo.png"},
      {"a frame file that is a link", "ped_hdr.txt", dir.file("secret.txt"), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new frames folder for each case keeps the cases apart: only one symbolic link is planted
    // at a time, so the one named in the message is the one under test.
    ScratchDir frames;
    frames.copyExampleFrames();
    frames.write("ped_tail.txt",
                 "<link href=\"style.css\"><img src=\"img/logo.png\">\n"
                 "<a href=\"etc/passwd\">x</a><img src=\"pipe.png\"></pre>\n");
    // Opening a FIFO to read waits until somebody writes to it, and nobody does here. A run that
    // opened it in the plain way would hang instead of failing.
    ASSERT_EQ(mkfifo(frames.file("pipe.png").c_str(), 0600), 0);
    // create_symlink throws when the name is taken, so the copied frame file has to go before the
    // link can stand in its place.
    if (c.link == "ped_hdr.txt") fs::remove(frames.file(c.link));
    fs::create_symlink(c.target, frames.file(c.link));
    RunResult run = testsupport::runPedsite(
        dir.path(), {"--frames", frames.path(), testsupport::exampleGedcom(), "site"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    std::string rule =
        "; pedsite publishes only files that lie in the frames folder: put the file itself "
        "there\n";
    // For the link img this gives "FRAMES/img is a symbolic link, on the way to img/logo.png,
    // which the frame files link to", then the rule; for style.css the rule follows "is a symbolic
    // link" directly.
    EXPECT_EQ(run.err, "pedsite: " + frames.file(c.link) + " is a symbolic link" +
                           (c.linked.empty() ? ""
                                             : ", on the way to " + c.linked +
                                                   ", which the frame files link to") +
                           rule);
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"pictures", "secret.txt"}));
  }
  // The same frame files without a link: the FIFO and the names not there passed over.
  ScratchDir frames;
  frames.copyExampleFrames();
  frames.write("ped_tail.txt", "<img src=\"pipe.png\"><link href=\"style.css\"></pre>\n");
  frames.write("style.css", "pre { }\n");
  ASSERT_EQ(mkfifo(frames.file("pipe.png").c_str(), 0600), 0);
  RunResult run = testsupport::runPedsite(
      dir.path(), {"--frames", frames.path(), testsupport::exampleGedcom(), "site"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(testsupport::snapshot(dir.file("site")).count("pipe.png"), 0u);
  // The index operator gives an empty text for a name that is not in the snapshot, so this fails
  // both when the file was not published and when its bytes differ.
  EXPECT_EQ(testsupport::snapshot(dir.file("site"))["style.css"], "pre { }\n");
}

// Three kinds of people, with RINs in file order: one with an xref and both dates, one without an
// xref, one without dates. A hex escape in a C++ string takes in all hex digits that follow it, so
// a name whose next letter is a to f needs the literal split after the escape; "m" and "r" here
// end it by themselves.
const char* const kFamily =
    "0 HEAD\n1 CHAR UTF-8\n"
    "0 @P1@ INDI\n1 NAME \xC3\x89mile /Dubois/ Jr.\n1 BIRT\n2 DATE 5 MAR 1850\n1 DEAT\n2 DATE "
    "ABT 1920\n"
    "0 INDI\n1 NAME Anne-Marie /Dubois/\n1 BIRT\n2 DATE BEF 1880\n"
    "0 @Kid@ INDI\n1 NAME Ole /Bj\xC3\xB8rnsen/\n"
    "0 TRLR\n";

TEST(SiteCommandLine, ListPrintsThePeopleAsTheChartsShowThem) {
  ScratchDir dir;
  dir.write("family.ged", kFamily);
  fs::create_directory(dir.file("tmp"));
  testsupport::SiteRun how;
  how.env = {{"TMPDIR", dir.file("tmp")}};
  RunResult all = testsupport::runPedsite(dir.path(), {"--list", "family.ged"}, how);
  EXPECT_EQ(all.status, 0) << all.err;
  EXPECT_EQ(all.err, "");
  // The second person has no xref, so the column shows "-" and the ID is made from the RIN, "R2-".
  // The columns are padded by characters, not bytes: the first name begins with a letter of two
  // bytes, and its dates still line up with the others.
  EXPECT_EQ(all.out,
            "RIN  XREF   ID   NAME                      BORN      DIED  LIVING\n"
            "  1  @P1@   P1   \xC3\x89mile Dubois Jr.    5 Mar 1850  ABT 1920\n"
            "  2  -      R2-  Anne-Marie Dubois     BEF 1880\n"
            "  3  @Kid@  Kid  Ole Bj\xC3\xB8rnsen                              yes\n");
  // The span of the LIVING mark, as a site's.
  RunResult span = testsupport::runPedsite(
      dir.path(), {"--list", "--living-years=200", "family.ged", "anne"}, how);
  // The birth before 1880 is too long ago for the usual span but within 200 years, so the mark
  // turns to yes. The widths are those of the rows shown: XREF is narrower here than in the full
  // list.
  EXPECT_EQ(span.out,
            "RIN  XREF  ID   NAME                   BORN  DIED  LIVING\n"
            "  2  -     R2-  Anne-Marie Dubois  BEF 1880        yes\n");
  // Case and accents do not count, a space in a word matches the hyphen of a name, and several
  // words must all match: "du" alone would fit both Dubois, and "jr" leaves the first.
  const std::pair<std::vector<std::string>, std::string> matches[] = {
      {{"EMILE"}, "1"},      {{"dub"}, "1 2"},    {{"marie", "dubois"}, "2"},
      {{"anne marie"}, "2"}, {{"bjornsen"}, "3"}, {{"BJ\xC3\x98RN"}, "3"},
      {{"du", "jr"}, "1"},
  };
  for (const auto& [words, rins] : matches) {
    std::vector<std::string> args = {"--list", "family.ged"};
    args.insert(args.end(), words.begin(), words.end());
    RunResult run = testsupport::runPedsite(dir.path(), args, how);
    EXPECT_EQ(run.status, 0) << run.err;
    std::string found;
    // The first newline ends the heading, and each row begins after one. The RIN is read from the
    // first three characters, as wide as the heading "RIN", and stoi skips the blanks before it: "
    // 2" gives 2. This holds for RINs up to 999. The newline that ends the output has nothing
    // after it and stops the loop.
    size_t at = run.out.find('\n');
    while (at != std::string::npos && at + 1 < run.out.size()) {
      found += (found.empty() ? "" : " ") + std::to_string(std::stoi(run.out.substr(at + 1, 3)));
      at = run.out.find('\n', at + 1);
    }
    EXPECT_EQ(found, rins) << ::testing::PrintToString(words);
  }
  // A search that finds nobody is an error with status 1, and not even the heading is printed.
  RunResult none = testsupport::runPedsite(dir.path(), {"--list", "family.ged", "Smith"}, how);
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(none.err, "pedsite: nobody in family.ged has a name that matches 'Smith'\n");
  EXPECT_TRUE(fs::is_empty(dir.file("tmp")));
}

// A GEDCOM file is listed from its own reading, with no conversion: by a pedsite with
// no ged2paf beside it, of more people than a PAF database holds, nothing left in the
// temporary folder.
TEST(SiteCommandLine, ListReadsAGedcomFileOfAnySizeWithNoConversion) {
  ScratchDir dir;
  constexpr uint32_t kPeople = 70000;
  std::string text = "0 HEAD\n1 CHAR UTF-8\n";
  for (uint32_t i = 1; i <= kPeople; ++i) {
    // The number stands in the name too, so a word such as 69999 picks out one person among the
    // thousands.
    text += "0 @I" + std::to_string(i) + "@ INDI\n1 NAME Kim " + std::to_string(i) + " /Row/\n";
  }
  // This makes 70,001 individuals. The repeated xref is still shown as it stands in the file, but
  // the ID cannot be I70000 a second time, so it is made from the RIN: "R70001-".
  text += "0 @I70000@ INDI\n1 NAME Kim twice /Row/\n";  // the xref of an earlier one
  text += "1 BIRT\n2 DATE 12 MAY 1901\n0 TRLR\n";
  dir.write("big.ged", text);
  fs::create_directory(dir.file("bin"));
  // Only pedsite is copied, so a listing that needed ged2paf beside the program would fail here.
  // copy_file takes the permissions along, which keeps the copy executable.
  fs::copy_file(PEDSITE_BIN, dir.file("bin/pedsite"));
  fs::create_directory(dir.file("tmp"));
  testsupport::SiteRun how;
  how.env = {{"TMPDIR", dir.file("tmp")}};
  how.program = dir.file("bin/pedsite");
  RunResult run = testsupport::runPedsite(dir.path(), {"--list", "big.ged", "69999"}, how);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "  RIN  XREF      ID      NAME           BORN  DIED  LIVING\n"
            "69999  @I69999@  I69999  Kim 69999 Row              yes\n");
  RunResult last = testsupport::runPedsite(dir.path(), {"--list", "big.ged", "twice"}, how);
  EXPECT_EQ(last.out,
            "  RIN  XREF      ID       NAME                  BORN  DIED  LIVING\n"
            "70001  @I70000@  R70001-  Kim twice Row  12 May 1901\n");
  EXPECT_TRUE(fs::is_empty(dir.file("tmp")));

  // The threads of the reading are ged2paf's setting, refused as ged2paf refuses it.
  how.env["GED2PAF_THREADS"] = "0";
  // The settings still name the copied program, so the refusal comes from pedsite itself and
  // begins with its name.
  RunResult threads = testsupport::runPedsite(dir.path(), {"--list", "big.ged"}, how);
  EXPECT_EQ(threads.status, 1);
  EXPECT_EQ(threads.out, "");
  EXPECT_EQ(threads.err,
            "pedsite: GED2PAF_THREADS must be a whole number of threads from 1 to 1024 (1 reads "
            "in one reading), not '0'\n");
}

TEST(SiteCommandLine, ListReadsAPafFolderAndPassesOverWhatItDoesNotHold) {
  ScratchDir dir;
  paf::PafWriter writer;
  // One record is reused for all four calls, and a field that is not set again keeps its value:
  // the surname stays Lind throughout. The order of the calls gives the RINs 1 to 4.
  paf::PersonData person;
  person.given[0] = "Ada";
  person.surname = "Lind";
  person.sex = 'F';
  writer.addPerson(person);
  person.given[0] = "Gone";
  person.sex = 'D';  // a record that holds no individual
  writer.addPerson(person);
  person.given[0] = "Bo";
  person.sex = 'M';
  writer.addPerson(person);
  // The same person added twice stays two individuals, RIN 3 and RIN 4; equal names are not
  // merged.
  writer.addPerson(person);
  ASSERT_TRUE(writer.write(dir.path()));
  RunResult run = testsupport::runPedsite(dir.path(), {"--list", "."});
  EXPECT_EQ(run.status, 0) << run.err;
  // The second record is passed over but keeps its number, so the list goes from RIN 1 to RIN 3. A
  // PAF database has no xrefs, hence "-" and an ID made of "R" and the RIN.
  EXPECT_EQ(run.out,
            "RIN  XREF  ID  NAME      BORN  DIED  LIVING\n"
            "  1  -     R1  Ada Lind              yes\n"
            "  3  -     R3  Bo Lind               yes\n"
            "  4  -     R4  Bo Lind               yes\n");
  // A header that counts more individuals than the file holds.
  fs::resize_file(dir.file("indiv2.dat"), 3 * 92 + 10);
  RunResult cut = testsupport::runPedsite(dir.path(), {"--list", "."});
  // The shortfall is a warning on the error stream and not a failure: the people that can be read
  // are listed and the status stays 0.
  EXPECT_EQ(cut.status, 0);
  EXPECT_EQ(cut.err,
            "pedsite: .: indiv2.dat counts 4 individuals but holds only 3; the others "
            "are left out\n");
  // The three individuals held include the passed over record of RIN 2, so two rows remain and
  // only RIN 4 is gone.
  EXPECT_EQ(cut.out,
            "RIN  XREF  ID  NAME      BORN  DIED  LIVING\n"
            "  1  -     R1  Ada Lind              yes\n"
            "  3  -     R3  Bo Lind               yes\n");
}

}  // namespace

#endif
