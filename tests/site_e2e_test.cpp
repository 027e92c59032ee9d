// pedsite as a user runs it: the charts of the site it makes from the bundled example
// are byte for byte the pages of ged2paf and pedchart's whole-family run made by hand
// with the same frames and links (the one name PAF cuts drawn whole), whichever way the first
// person is named (RIN, xref, name), beside pedsite's own pages and nothing else; with
// --ancestors-only the site is the cascade of his ancestry made by hand; a name that matches
// several people or nobody stops before any work; a PAF folder as input is left as it was; the
// files the frame files link to travel with the pages and nothing else of the frames folder does;
// the progress line on a terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "site/people/person_address.h"
#include "support/site_support.h"

#ifdef PEDSITE_BIN

namespace {

namespace fs = std::filesystem;
using testsupport::RunResult;
using testsupport::ScratchDir;

// One way of naming the first person, paired with the pedchart run that must give the same pages.
// The number after -r is the RIN the options are expected to resolve to, and -s names the spouse
// drawn with him.
struct StartCase {
  std::vector<std::string> options;
  std::vector<std::string> pedchartArgs;  // besides -a 1, -l, -w and -t
};

// The file of links pedsite gives pedchart for the example, whose xrefs are @I1@ to
// @I101@ in RIN order: each RIN to his page.
std::string exampleChartLinks() {
  std::string links;
  for (int rin = 1; rin <= 101; ++rin) {
    std::string id = "I" + std::to_string(rin);
    links += std::to_string(rin) + "\t" + site::pageAddress("people", id) + "#" + id + "\n";
  }
  return links;
}

// Whether a file of the site is one of pedsite's own pages (or their folders).
bool isOwnPage(const std::string& name, const std::string& prefix) {
  const std::vector<std::string> ownFolders = {"people/", "sources/", "notes/", "places/",
                                               "media/"};
  const std::vector<std::string> ownPages = {prefix + "_ndx.html", "index.html", "places.html",
                                             "sources.html"};
  bool own = std::count(ownPages.begin(), ownPages.end(), name) != 0;
  for (const std::string& folder : ownFolders) own = own || name.rfind(folder, 0) == 0;
  return own;
}

// The site less pedsite's own pages: the chart pages and what the frames link to.
std::map<std::string, std::string> chartPagesOf(std::map<std::string, std::string> site,
                                                const std::string& prefix) {
  for (auto at = site.begin(); at != site.end();) {
    at = isOwnPage(at->first, prefix) ? site.erase(at) : std::next(at);
  }
  return site;
}

TEST(SiteBuild, ChartsAreThoseOfTheWholeFamilyRunMadeByHand) {
  const std::string gedcom = testsupport::exampleGedcom();
  ScratchDir links;
  links.write("links.txt", exampleChartLinks());
  const StartCase cases[] = {
      {{"--person", "101"}, {"-n", "1", "-P", "100", "-r", "101"}},
      {{"--person", "@I101@"}, {"-n", "1", "-P", "100", "-r", "101"}},
      {{"--person", "I101"}, {"-n", "1", "-P", "100", "-r", "101"}},  // the ID --list prints
      {{"--person", "maren ASHDOWN"}, {"-n", "1", "-P", "100", "-r", "101"}},
      {{"--person=JURGEN jr"}, {"-s", "76", "-n", "1", "-P", "100", "-r", "72"}},  // Jürgen Jr.
      {{}, {"-n", "1", "-P", "100", "-r", "95"}},  // the most known ancestors
      {{"--person", "72", "--living-years", "30", "--no-notes", "--rins", "--prefix", "tree",
        "--spouse", "none", "--title", "Ashdowns & Co"},
       {"-P", "30", "-R", "1", "-f", "tree", "-r", "72"}},
      {{"--show-living", "--person", "@I101@"}, {"-n", "1", "-r", "101"}},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.options));
    ScratchDir dir;
    std::vector<std::string> args = c.options;
    args.insert(args.end(), {gedcom, "site"});
    RunResult run = testsupport::runPedsite(dir.path(), args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    bool titled = std::count(c.options.begin(), c.options.end(), "--title") != 0;
    std::vector<std::string> byHand = {"-a", "1",
                                       "-l", links.file("links.txt"),
                                       "-w", "drawings.txt",
                                       "-t", titled ? "Ashdowns & Co" : "family"};
    byHand.insert(byHand.end(), c.pedchartArgs.begin(), c.pedchartArgs.end());
    std::string prefix = std::count(c.options.begin(), c.options.end(), "tree") ? "tree" : "ped";
    auto site = testsupport::snapshot(dir.file("site"));
    // The one name of the example that the database cuts is whole on the site.
    auto charts = chartPagesOf(testsupport::pagesByHand(gedcom, byHand), prefix);
    testsupport::withWholeTexts(charts, testsupport::kExampleWholeNames);
    EXPECT_EQ(chartPagesOf(site, prefix), charts);
    EXPECT_EQ(site.count("index.html") + site.count("places.html") + site.count("sources.html") +
                  site.count("people/site.css") + site.count(prefix + "_ndx.html"),
              5u);
    EXPECT_EQ(dir.list(), std::vector<std::string>{"site"});  // no scratch folder left
  }
}

// No -l and no -a are passed here, and the snapshots are compared unfiltered. In this mode the
// site must therefore hold no people pages, and its index must be pedchart's own.
TEST(SiteBuild, AncestorsOnlyIsTheCascadeOfHisAncestryMadeByHand) {
  const std::string gedcom = testsupport::exampleGedcom();
  const StartCase cases[] = {
      {{"--person", "101"}, {"-n", "1", "-P", "100", "-r", "101"}},
      {{"--person", "72", "--no-notes", "--title", "Ash"}, {"-s", "76", "-P", "100", "-r", "72"}},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.options));
    ScratchDir dir;
    std::vector<std::string> args = c.options;
    args.insert(args.end(), {"--ancestors-only", gedcom, "site"});
    RunResult run = testsupport::runPedsite(dir.path(), args);
    ASSERT_EQ(run.status, 0) << run.err;
    // The number of options tells the cases apart: the first has 2 and keeps the title family, the
    // second has 5 and sets Ash.
    std::vector<std::string> byHand = {"-w", "drawings.txt", "-t",
                                       c.options.size() > 3 ? "Ash" : "family"};
    byHand.insert(byHand.end(), c.pedchartArgs.begin(), c.pedchartArgs.end());
    EXPECT_EQ(testsupport::snapshot(dir.file("site")), testsupport::pagesByHand(gedcom, byHand));
  }
}

// The people --list marks as living, whom the site keeps private.
size_t livingInList(const ScratchDir& dir, const std::string& input) {
  // LIVING is the last column of the list, so a marked person's line ends in yes. The line break
  // in the search text keeps the word from matching inside a name.
  RunResult list = testsupport::runPedsite(dir.path(), {"--list", input});
  size_t living = 0;
  for (size_t at = list.out.find(" yes\n"); at != std::string::npos;
       at = list.out.find(" yes\n", at + 1)) {
    ++living;
  }
  return living;
}

TEST(SiteBuild, SaysWhatItDoesAndWhereThePagesAre) {
  ScratchDir dir;
  size_t living = livingInList(dir, testsupport::exampleGedcom());
  ASSERT_GT(living, 0u);
  RunResult run = testsupport::runPedsite(dir.path(), {testsupport::exampleGedcom(), "out/"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::string gedcom = testsupport::exampleGedcom();
  EXPECT_EQ(
      run.out,
      "Reading " + gedcom +
          "\n"
          "  Individuals:                 101\n"
          "  Families:                    40\n"
          "  Sources:                     1\n"
          "  Note records:                1\n"
          "  Malformed lines skipped:     0\n"
          "Starting from RIN 95 (@I95@): Jonas Emil Ashdown\n"
          "Privacy: anyone who may be living is shown as \"Living\", without dates, places or "
          "notes (--living-years 100).\n"
          "Made 39 charts, 101 person pages, 1 source page, the index of 21 places, 0 media "
          "files, the index of everyone and the front door in out.\n"
          "101 people charted, " +
          std::to_string(living) +
          " of them kept private as living.\n"
          "Open out/index.html in a browser; the index of everyone is out/ped_ndx.html.\n");
  EXPECT_EQ(run.err, "");

  RunResult open =
      testsupport::runPedsite(dir.path(), {"--show-living", "--ancestors-only", "--person", "101",
                                           testsupport::exampleGedcom(), "all"});
  ASSERT_EQ(open.status, 0) << open.err;
  EXPECT_NE(open.out.find("Privacy off (--show-living): everyone is published in full, the living "
                          "included.\n"),
            std::string::npos)
      << open.out;
  EXPECT_NE(open.out.find("Made 13 charts in all.\n68 of the 101 people in " + gedcom +
                          " charted, everyone shown in full (--show-living).\n"
                          "Open all/ped_001.html in a browser; the index of names is "
                          "all/ped_ndx.html.\n"),
            std::string::npos)
      << open.out;
}

TEST(SiteBuild, ANameOfSeveralPeopleOrOfNobodyStopsBeforeAnyWork) {
  ScratchDir dir;
  std::string gedcom = testsupport::exampleGedcom();
  RunResult several = testsupport::runPedsite(dir.path(), {"--person", "karl", gedcom, "site"});
  EXPECT_EQ(several.status, 1);
  // The columns are padded by characters, not bytes: the ü and é take two bytes each in UTF-8, yet
  // the dates after them stay in line with the other rows.
  EXPECT_EQ(several.err,
            "pedsite: 5 people in " + gedcom +
                " have a name that matches 'karl'; give one of their RINs or xrefs with "
                "--person:\n"
                "  RIN  XREF   ID   NAME                               BORN         DIED  LIVING\n"
                "   25  @I25@  I25  Matthias Karl Marchetti        ABT 1800  14 Aug 1867\n"
                "   31  @I31@  I31  Casimir Karl Vasseur        23 Jul 1828  26 Aug 1875\n"
                "   40  @I40@  I40  Oskar Karl Ormsby                  1853  18 Aug 1924\n"
                "   57  @I57@  I57  Cornelius Karl Rosenm\xC3\xBCller     ABT 1883   6 Aug 1962\n"
                "   63  @I63@  I63  Josu\xC3\xA9 Karl Kaltenbach       23 Jul 1886  26 Aug 1961\n");
  EXPECT_TRUE(dir.list().empty());

  RunResult nobody = testsupport::runPedsite(dir.path(), {"--person", "Zebedee", gedcom, "site"});
  EXPECT_EQ(nobody.status, 1);
  EXPECT_EQ(nobody.err, "pedsite: nobody in " + gedcom +
                            " has a name that matches 'Zebedee'; 'pedsite --list " + gedcom +
                            "' shows everyone\n");
  // A number is looked up as a RIN and a word between at signs as an xref, each with its own
  // message. With 101 people, 102 lies just past the end and 0 just before the first RIN.
  const std::pair<const char*, std::string> unknown[] = {
      {"102", "pedsite: " + gedcom + " has no individual with RIN 102; 'pedsite --list " + gedcom +
                  "' shows the RINs\n"},
      {"0", "pedsite: " + gedcom + " has no individual with RIN 0; 'pedsite --list " + gedcom +
                "' shows the RINs\n"},
      {"@I999@", "pedsite: " + gedcom + " has no individual @I999@; 'pedsite --list " + gedcom +
                     "' shows the xrefs\n"},
  };
  for (const auto& [who, message] : unknown) {
    RunResult run = testsupport::runPedsite(dir.path(), {"--person", who, gedcom, "site"});
    EXPECT_EQ(run.status, 1) << who;
    EXPECT_EQ(run.err, message);
  }
  // All runs of this test share one folder, so this single check covers the failed lookups
  // together: neither a site nor a scratch folder may remain.
  EXPECT_TRUE(dir.list().empty());
}

TEST(SiteBuild, APafFolderIsReadWhereItIsAndLeftAsItWas) {
  ScratchDir dir;
  // A database of code page 437, as PAF 2.x writes it.
  testsupport::convertGedcom(testsupport::exampleGedcom(), dir.file("tree"));
  auto before = testsupport::snapshot(dir.file("tree"));
  auto times = fs::last_write_time(dir.file("tree"));

  RunResult run = testsupport::runPedsite(dir.path(), {"--person", "Maren", "tree", "site"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out.substr(0, run.out.find('\n') + 1), "Reading the PAF database in tree\n");
  EXPECT_EQ(testsupport::snapshot(dir.file("tree")), before);
  EXPECT_EQ(fs::last_write_time(dir.file("tree")), times);
  EXPECT_EQ(testsupport::snapshot(dir.file("site")).count(site::pageAddress("people", "R101")), 1u);
  RunResult ancestors =
      testsupport::runPedsite(dir.path(), {"--ancestors-only", "--person", "Maren", "tree", "anc"});
  ASSERT_EQ(ancestors.status, 0) << ancestors.err;
  EXPECT_EQ(testsupport::snapshot(dir.file("anc")),
            testsupport::pagesByHand(
                testsupport::exampleGedcom(),
                {"-w", "d.txt", "-t", "tree", "-n", "1", "-P", "100", "-r", "101"}, false));

  RunResult byXref = testsupport::runPedsite(dir.path(), {"--person", "@I101@", "tree", "x"});
  EXPECT_EQ(byXref.status, 1);
  EXPECT_EQ(byXref.err,
            "pedsite: tree is a PAF database, which keeps no GEDCOM xrefs; give a RIN "
            "or words of a name with --person\n");

  // A folder that a run writing there holds is not read; one that another reader
  // holds is.
  {
    int held = open(dir.file("tree").c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
    RunResult locked = testsupport::runPedsite(dir.path(), {"tree", "y"});
    EXPECT_EQ(locked.status, 1);
    EXPECT_EQ(locked.err,
              "pedsite: another run is using the folder tree; try again when it has ended\n");
    ASSERT_EQ(flock(held, LOCK_SH), 0);
    RunResult shared = testsupport::runPedsite(dir.path(), {"--list", "tree", "Maren"});
    EXPECT_EQ(shared.status, 0) << shared.err;
    close(held);
  }
  // A replacement left unfinished (here at its first step, the old files renamed to
  // their backup names) is for ged2paf or pedchart in that folder to finish.
  dir.write("tree/ged2paf.journal", "backup\n");
  fs::rename(dir.file("tree/marr2.dat"), dir.file("tree/marr2.dat.ged2paf-old"));
  RunResult halfReplaced = testsupport::runPedsite(dir.path(), {"tree", "y"});
  EXPECT_EQ(halfReplaced.status, 1);
  EXPECT_EQ(halfReplaced.err,
            "pedsite: tree holds a database that ged2paf left half replaced (ged2paf.journal); "
            "run ged2paf or pedchart in that folder to finish the replacement, then try again\n");
  fs::remove(dir.file("tree/ged2paf.journal"));
  fs::remove(dir.file("tree/marr2.dat.ged2paf-old"));
  RunResult broken = testsupport::runPedsite(dir.path(), {"tree", "y"});
  EXPECT_EQ(broken.status, 1);
  EXPECT_EQ(broken.err,
            "pedsite: tree is no PAF database: it holds no marr2.dat (a folder as "
            "INPUT holds the five files of a PAF 2.x database)\n");
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"anc", "site", "tree"}));
}

TEST(SiteBuild, FilesTheFramesLinkToTravelWithThePagesAndNothingElse) {
  ScratchDir dir;
  fs::create_directories(dir.file("frames/img"));
  dir.write("frames/ped_hdr.txt",
            "<html><head><link rel=\"stylesheet\" HREF = 'style.css?v=2'>\n"
            "<script src=\"https://example.org/x.js\"></script></head><body>\n"
            "<a href=\"ped_ndx.html#top\">Index</a> <a href=\"../secret.txt\">x</a>\n<pre>\n");
  dir.write("frames/ped_tail.txt", "</pre><img src=img/logo.png alt=\"\"></body></html>\n");
  dir.write("frames/ndx_hdr.txt", "<html><body><a href=\"/etc/passwd\">x</a><pre>\n");
  dir.write("frames/ndx_tail.txt", "</pre><a href='missing.html'>x</a></body></html>\n");
  dir.write("frames/style.css", "body { background: url(\"img/paper.png\") }\n");
  dir.write("frames/img/logo.png", "logo");
  dir.write("frames/img/paper.png", "paper");
  dir.write("frames/family.ged", "0 HEAD\n");  // kept beside the frames, never published
  dir.write("frames/notes.txt", "private");
  dir.write("secret.txt", "secret");

  RunResult run = testsupport::runPedsite(
      dir.path(), {"--frames", "frames", "--person", "96", testsupport::exampleGedcom(), "site"});
  ASSERT_EQ(run.status, 0) << run.err;
  auto site = testsupport::snapshot(dir.file("site"));
  std::vector<std::string> others;  // beside the pages
  for (const auto& [name, bytes] : site) {
    if (name.compare(0, 4, "ped_") != 0 && !isOwnPage(name, "ped")) others.push_back(name);
  }
  EXPECT_EQ(others,
            (std::vector<std::string>{"img/", "img/logo.png", "img/paper.png", "style.css"}));
  EXPECT_EQ(site.count("ped_ndx.html") + site.count("people/site.css"), 2u);
  EXPECT_EQ(site["img/paper.png"], "paper");
  EXPECT_NE(site["ped_001.html"].find("HREF = 'style.css?v=2'"), std::string::npos);
}

TEST(SiteBuild, MissingFrameFilesAreNamed) {
  ScratchDir dir;
  dir.copyExampleFrames();
  // The other three frame files stay in place, so the message has to name exactly the one that is
  // gone.
  fs::remove(dir.file("ndx_tail.txt"));
  RunResult run =
      testsupport::runPedsite(dir.path(), {"--frames", ".", testsupport::exampleGedcom(), "site"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "pedsite: the frames folder . holds no readable ndx_tail.txt; --frames names "
            "a folder with ped_hdr.txt, ped_tail.txt, ndx_hdr.txt and ndx_tail.txt\n");
  EXPECT_FALSE(dir.exists("site"));
}

// Runs pedsite with its error stream on a terminal; what the terminal showed.
std::string runOnTerminal(const std::string& workDir, const std::vector<std::string>& args) {
  int terminal = -1;
  // forkpty gives the child a new terminal as its standard input, output and error, and gives this
  // process the other end to read from.
  pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
  if (pid == 0) {
    int null = open("/dev/null", O_WRONLY);
    // Standard output goes to /dev/null, so what is read from the terminal is the error stream
    // alone.
    dup2(null, 1);
    // The child leaves through _exit, which skips the exit handlers and buffered output it
    // inherited from the test program.
    if (chdir(workDir.c_str()) != 0) _exit(121);
    std::vector<std::string> words{"pedsite"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of words, which must not change from here until execv.
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    execv(PEDSITE_BIN, argv.data());
    _exit(122);
  }
  std::string shown;
  char buffer[4096];
  // On Linux, reading from a terminal whose other side has closed fails with an error instead of
  // returning 0. The loop ends on either.
  ssize_t got;
  while ((got = read(terminal, buffer, sizeof buffer)) > 0) shown.append(buffer, got);
  // Waiting comes after reading: a child that filled the terminal's buffer would otherwise block
  // while this process waited for it to end.
  waitpid(pid, nullptr, 0);
  close(terminal);
  return shown;
}

TEST(SiteBuild, TheProgressLineRewritesItselfOnlyOnATerminal) {
  ScratchDir dir;
  std::string shown = runOnTerminal(dir.path(), {"--show-living", "--ancestors-only", "--person",
                                                 "101", testsupport::exampleGedcom(), "site"});
  // The 18 characters are a carriage return, the 16 of the first message, and the carriage return
  // that starts the next one.
  EXPECT_EQ(shown.substr(0, 18), "\rMaking charts: 1\r") << shown;
  EXPECT_NE(shown.find("\rMaking charts: 12\rMaking charts: 13"), std::string::npos) << shown;
  // The program's line break arrives as a carriage return and a line feed, because the terminal
  // converts it on output.
  const std::string end = "\rMaking charts: 13, done.\r\n";
  // The length is checked first, since subtracting a longer ending from a shorter text would wrap
  // round and make compare throw.
  EXPECT_TRUE(shown.size() > end.size() &&
              shown.compare(shown.size() - end.size(), end.size(), end) == 0)
      << shown;
  // Not on a terminal: no progress line at all (the other tests check the error stream).
}

}  // namespace

#endif
