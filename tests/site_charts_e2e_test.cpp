// The chart options a whole-family site uses: person links (-l FILE: every name drawn
// also links to his page, moving no column), where everyone stands (-w FILE: every
// drawing, as an output file of the run), and the site's title (-t TEXT: the title
// of every page and the site-title spans of the frames).
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "chart/chart_page.h"
#include "support/e2e.h"
#include "support/family_generator.h"
#include "support/paf_fixture.h"

namespace {

using testsupport::linesOf;
using testsupport::Person;
using testsupport::RunResult;
using testsupport::ScratchDir;

// Pages are keyed by file name, so two runs can be compared page by page; the links file, the -w
// file and the database in the same folder stay out. An empty map means that the run made no page.
std::map<std::string, std::string> htmlFiles(const ScratchDir& dir) {
  std::map<std::string, std::string> pages;
  for (const std::string& name : dir.list()) {
    if (name.ends_with(".html")) pages[name] = dir.read(name);
  }
  return pages;
}

// A page with the person links taken out again: a continuation's two links become
// the one link of a run without -l, a name's link its name.
std::string withoutPersonLinks(const std::string& page) {
  // The arrow's link has blanks around its equals sign and a person's link has none, which is how
  // the two patterns tell them apart. This one has to be applied first: if the name pass ran
  // before it, the name would end up outside the arrow's link and the pair would no longer be
  // there to match. The dot does not match a line end, so a match stays within one row.
  static const std::regex continuation(
      "<A HREF=\"[^\"]*\">(.*?)</A><A HREF = (\"[^\"]*\")> -></A>");
  static const std::regex name("<A HREF=\"[^\"]*\">(.*?)</A>");
  return std::regex_replace(std::regex_replace(page, continuation, "<A HREF = $2>$1 -></A>"), name,
                            "$1");
}

// -----------------------------------------------------------------------------------
// -l FILE

struct LinkedFamily {
  testsupport::GeneratedFamilies families;
  std::map<uint32_t, std::string> urls;  // as the page writes them
  std::string linksFile;
  // The RIN given to -s: 1, or 2 when the youngest is RIN 1 himself. Neither is divisible by
  // three, so both have a URL.
  uint16_t spouse = 0;

  LinkedFamily() {
    testsupport::FamilyOptions options;
    options.people = 400;
    options.founderCouples = 6;
    options.generationSize = 60;
    families = testsupport::generateFamilies(options);
    // These lines come before the good ones because the first line of a RIN counts. Were the empty
    // URL of RIN 5 accepted, it would displace his real one further down. RINs 9 and 12 get no
    // good line at all, so accepting a blank or sign before the number, a tab inside the URL, a
    // URL of 1025 characters or a line without a tab would show up as a link that urls does not
    // have.
    std::ostringstream file;
    // Lines that do not read as "RIN<TAB>URL" are passed over.
    file << "RIN\tURL\n\n12\n0\tpeople/zero.html\n70000\tpeople/big.html\n5\t\n"
         << " 9\tpeople/blank.html\n+9\tpeople/plus.html\n9\tpeople/a\tb.html\n"
         << "9\t" << std::string(1025, 'x') << "\n";
    for (uint32_t rin = 1; rin <= families.writer.individualCount(); ++rin) {
      // Every third RIN goes without a URL, so the charts hold both linked and unlinked names. RIN
      // 3 is the exception and gets his line after the loop.
      if (rin % 3 == 0) continue;
      std::string url = "people/" + std::to_string(rin / 100) + ".html#I" + std::to_string(rin);
      // The line ends in CR LF while the lines above end in a bare LF. The map holds the URL
      // without the CR, so a CR left on a link would fail the comparison.
      file << rin << "\t" << url << "\r\n";
      urls[rin] = url;
    }
    // The first line of a RIN counts; a URL's " & < > are escaped.
    file << "1\tpeople/second.html\n3\tpeople/\"q\"&<a>.html\n";
    // RIN 3 was skipped by the loop, so this is his first line and it counts. RIN 1 already has
    // one, so his entry stays people/0.html#I1 and second.html must not appear.
    urls[3] = "people/&quot;q&quot;&amp;&lt;a&gt;.html";
    linksFile = file.str();
    // The first chart's spouse, who has a link.
    spouse = static_cast<uint16_t>(families.youngest == 1 ? 2 : 1);
  }
};

// Runs pedchart -a on the family in a fresh folder, with -l when linked.
std::map<std::string, std::string> linkedRun(const LinkedFamily& family, bool linked,
                                             std::string* where) {
  ScratchDir dir;
  dir.writeSimpleFrames();
  testsupport::writeDatabase(family.families.writer, dir);
  // The links file is written for the plain run too, so the two folders start out alike and the -l
  // argument is the one difference between the runs.
  dir.write("links.txt", family.linksFile);
  std::vector<std::string> args = {"-r", std::to_string(family.families.youngest),
                                   "-s", std::to_string(family.spouse),
                                   "-a", "1",
                                   "-R", "1",
                                   "-n", "1",
                                   "-w", "where.txt"};
  if (linked) args.insert(args.end(), {"-l", "links.txt"});
  RunResult run = testsupport::runPedchart(dir.path(), args);
  EXPECT_EQ(run.status, 0) << run.err;
  // The malformed lines of the links file are passed over silently: neither a warning nor a
  // failing status comes from them.
  EXPECT_EQ(run.err, "");
  *where = dir.read("where.txt");
  return htmlFiles(dir);
}

TEST(PersonLinks, NamesLinkWithoutMovingAColumn) {
  LinkedFamily family;
  std::string where, plainWhere;
  std::map<std::string, std::string> plain = linkedRun(family, false, &plainWhere);
  std::map<std::string, std::string> linked = linkedRun(family, true, &where);
  // The same people at the same chart positions in the same order: links must not influence the
  // layout. The index, compared below, gets no person links and so must be equal byte for byte.
  EXPECT_EQ(where, plainWhere);
  ASSERT_EQ(linked.size(), plain.size());
  EXPECT_EQ(linked.at("ped_ndx.html"), plain.at("ped_ndx.html"));
  for (const auto& [name, page] : plain) {
    // Taking the links out again must give back the plain page exactly, so a single blank gained
    // or lost beside a linked name fails here.
    EXPECT_EQ(withoutPersonLinks(linked.at(name)), page) << name;
  }

  // Each drawing's name row links to his URL when he has one, and only then; the
  // page has no other person link but the first chart's spouse.
  std::map<std::string, int> expectedLinks;
  std::istringstream drawings(where);
  for (std::string line; std::getline(drawings, line);) {
    // A line holds RIN, chart, position and a last word, which is not read here. A person drawn on
    // several charts has a line for each drawing, and every one of them is checked.
    std::istringstream fields(line);
    uint32_t rin = 0;
    long chart = 0;
    int position = 0;
    fields >> rin >> chart >> position;
    char page[32];
    // The chart number is padded to three digits but not cut: chart 7 gives ped_007.html and chart
    // 1000 gives ped_1000.html.
    std::snprintf(page, sizeof page, "ped_%3.3ld.html", chart);
    // The page's first line is the header "<pre>"; grid row k is line k + 1.
    std::string row = linesOf(linked.at(page)).at(chart::blockOrigins[position - 1].row + 1);
    auto url = family.urls.find(rin);
    bool hasLink = row.find("<A HREF=\"") != std::string::npos;
    EXPECT_EQ(hasLink, url != family.urls.end()) << page << " position " << position;
    if (url != family.urls.end()) {
      EXPECT_NE(row.find("<A HREF=\"" + url->second + "\">"), std::string::npos) << row;
      ++expectedLinks[page];
    }
  }
  // The Spouse: line of every chart (the first chart's from -s, a continuation's the
  // other parent) links as a name does. With -R the RIN follows the name, which tells
  // whose it is unless the name was cut to 36 characters.
  std::map<std::string, uint32_t> rinOfUrl;
  // The map can be turned round because no two people share a URL: each made in the loop ends in
  // its own RIN, and that of RIN 3 has a form of its own.
  for (const auto& [rin, url] : family.urls) rinOfUrl[url] = rin;
  // Group 1 is the opening link if there is one, group 2 its URL and group 3 the name as shown.
  // Group 3 is lazy so that a closing tag at the end of the row falls to group 4 and does not
  // count as part of the name.
  static const std::regex spouseLine("\\|Spouse: (<A HREF=\"([^\"]*)\">)?(.*?)(</A>)?$");
  for (const auto& [name, page] : linked) {
    if (name == "ped_ndx.html") continue;
    // The Spouse: line stands eight rows below the name at position 1, and one more is added for
    // the header line. A chart without a spouse does not match and is skipped.
    std::string row = linesOf(page).at(chart::blockOrigins[0].row + 8 + 1);
    std::smatch match;
    if (!std::regex_search(row, match, spouseLine)) continue;
    // An escaped character such as &quot; takes one column on the chart, so it is shortened to one
    // character before the length is measured.
    std::string shown = std::regex_replace(match[3].str(), std::regex("&[a-z]+;"), "&");
    size_t characters = 0;
    // UTF-8 continuation bytes (binary 10xxxxxx) are not counted, so a two-byte letter counts as
    // one character.
    for (char c : shown) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    std::smatch rin;
    static const std::regex rinSuffix("-([0-9]+)$");
    // A name that fills the whole width may have lost its end: a suffix -123 cut to -12 would
    // point to someone else. So the RIN is believed only when the text is shorter than the limit;
    // for the others it is merely checked that the URL belongs to someone in the family.
    if (characters < chart::kChartTextLength && std::regex_search(shown, rin, rinSuffix)) {
      auto url = family.urls.find(static_cast<uint32_t>(std::stoul(rin[1])));
      EXPECT_EQ(match[1].matched, url != family.urls.end()) << name << ": " << row;
      if (match[1].matched) {
        EXPECT_EQ(match[2], url->second) << name;
      }
    } else if (match[1].matched) {
      EXPECT_EQ(rinOfUrl.count(match[2]), 1u) << name << ": " << row;
    }
    if (match[1].matched) ++expectedLinks[name];
  }
  // The loop above skips a page whose Spouse: line does not match, so it could pass without having
  // checked one. The first chart must have the line, with the link of the person given to -s.
  std::string firstSpouse = linesOf(linked.at("ped_001.html")).at(chart::blockOrigins[0].row + 9);
  EXPECT_NE(firstSpouse.find("|Spouse: <A HREF=\"" + family.urls.at(family.spouse) + "\">"),
            std::string::npos)
      << firstSpouse;
  for (const auto& [name, page] : linked) {
    size_t links = 0;
    // The searched text has no blank before the equals sign, so the arrows of continuations are
    // not counted. The index has no entry in expectedLinks; the lookup makes one with 0, so it
    // must hold no such link.
    for (size_t at = page.find("<A HREF=\""); at != std::string::npos;
         at = page.find("<A HREF=\"", at + 1)) {
      ++links;
    }
    EXPECT_EQ(links, static_cast<size_t>(expectedLinks[name])) << name;
  }
}

TEST(PersonLinks, TheContinuationKeepsItsArrow) {
  ScratchDir dir;
  dir.writeSimpleFrames();
  testsupport::writeDatabase(testsupport::twoChartFamily(), dir);
  dir.write("links.txt", "6\tpeople/000.html#I6\n");
  RunResult run = testsupport::runPedchart(dir.path(), {"-l", "links.txt"});
  ASSERT_EQ(run.status, 0) << run.err;
  // The name's link closes before the arrow's opens, as HTML links may not be nested. The line
  // ends at both sides make the check cover the whole row, indentation included.
  EXPECT_NE(dir.read("ped_001.html")
                .find("\n              ______<A HREF=\"people/000.html#I6\">Father2 Lee</A>"
                      "<A HREF = \"ped_002.html#p01n01\"> -></A>\n"),
            std::string::npos);
  EXPECT_NE(dir.read("ped_002.html").find("\n  <A HREF=\"people/000.html#I6\">Father2 Lee</A>\n"),
            std::string::npos);
}

TEST(PersonLinks, AFileThatCannotBeReadEndsTheRunBeforeAnyPage) {
  // A folder exists but cannot be read as a file, and it must end the run with the same message as
  // a missing name.
  for (const char* file : {"missing.txt", "folder"}) {
    ScratchDir dir;
    dir.writeSimpleFrames();
    testsupport::writeDatabase(testsupport::twoChartFamily(), dir);
    std::filesystem::create_directory(dir.file("folder"));
    RunResult run = testsupport::runPedchart(dir.path(), {"-l", file});
    EXPECT_EQ(run.status, 255);
    EXPECT_EQ(run.err, std::string("Unable to open input file ") + file + ". Aborting\n");
    EXPECT_TRUE(htmlFiles(dir).empty());
    // The options are already echoed on standard output when the file turns out to be unreadable,
    // so the user can see which -l was meant.
    EXPECT_NE(run.out.find("\"l\" Person links from "), std::string::npos);
  }
}

// -----------------------------------------------------------------------------------
// -w FILE

TEST(Whereabouts, EveryDrawingInTheOrderDrawn) {
  ScratchDir dir;
  dir.writeSimpleFrames();
  testsupport::writeDatabase(testsupport::twoChartFamily(), dir);
  std::filesystem::create_directory(dir.file("site"));
  RunResult run = testsupport::runPedchart(dir.path(), {"-w", "site/where.txt"});
  ASSERT_EQ(run.status, 0) << run.err;
  // John (1), his parents (2, 3), his father's parents (4, 5), their fathers' parents
  // (6, 7); Father2 (6) again at position 1 of chart 2, with his parents and
  // grandparents.
  EXPECT_EQ(dir.read("site/where.txt"),
            "1\t1\t1\tfull\n2\t1\t2\tfull\n3\t1\t3\tfull\n4\t1\t4\tfull\n5\t1\t5\tfull\n"
            "6\t1\t8\tfull\n7\t1\t9\tfull\n"
            "6\t2\t1\tfull\n8\t2\t2\tfull\n9\t2\t3\tfull\n10\t2\t4\tfull\n11\t2\t5\tfull\n");
}

TEST(Whereabouts, TheFileIsAnOutputOfTheRun) {
  // A failed write ends the run as a page's does.
  if (testsupport::FullDeviceFor::available()) {
    ScratchDir dir;
    dir.writeSimpleFrames();
    testsupport::writeDatabase(testsupport::twoChartFamily(), dir);
    RunResult run = testsupport::runPedchart(dir.path(), {"-w", "where.txt"},
                                             {testsupport::openHook("full", "where.txt")});
    EXPECT_EQ(run.status, 255);
    EXPECT_EQ(run.err, "Unable to write output file where.txt. Aborting\n");
    // The run ends on the failed write without going on to the index.
    EXPECT_FALSE(dir.exists("ped_ndx.html"));
  }
  // An interrupt while it is open removes it, with the page being written.
  {
    ScratchDir dir;
    dir.writeSimpleFrames();
    testsupport::writeDatabase(testsupport::twoChartFamily(), dir);
    testsupport::RunSpec command;
    command.program = PEDCHART_BIN;
    command.argv0 = "pedchart";
    command.args = {"-w", "where.txt"};
    command.workDir = dir.path();
    // The run is held at the opening of ped_002.html. By then chart 1 is finished and where.txt is
    // still open, which is the state the signal has to meet; sending it without waiting would make
    // the outcome a matter of timing.
    command.setEnv = {testsupport::openHook("stop", "ped_002.html")};
    testsupport::BackgroundRun background(command);
    ASSERT_TRUE(background.waitUntilStopped());
    background.signal(SIGTERM);
    RunResult ended = background.finish();
    // 128 plus the signal number is the shell's convention for a program ended by a signal. The
    // unfinished files go, while the finished page of chart 1 stays.
    EXPECT_EQ(ended.status, 128 + SIGTERM);
    EXPECT_FALSE(dir.exists("where.txt"));
    EXPECT_FALSE(dir.exists("ped_002.html"));
    EXPECT_TRUE(dir.exists("ped_001.html"));
  }
  // A planted link at its name is refused.
  {
    ScratchDir dir;
    dir.writeSimpleFrames();
    testsupport::writeDatabase(testsupport::twoChartFamily(), dir);
    dir.write("target.txt", "keep");
    std::filesystem::create_symlink("target.txt", dir.file("where.txt"));
    RunResult run = testsupport::runPedchart(dir.path(), {"-w", "where.txt"});
    EXPECT_EQ(run.status, 255);
    EXPECT_EQ(run.err, "Unable to open output file where.txt. Aborting\n");
    EXPECT_EQ(dir.read("target.txt"), "keep");
  }
}

TEST(Whereabouts, AFileOfTheRunIsRefused) {
  // Page names are refused by their form, even for charts this two-chart family never reaches,
  // such as 7 or -12. A leading ./ does not hide the index, and the file of -l counts as one of
  // the run's too.
  for (const char* name : {"name2.dat", "ped_tail.txt", "./ped_ndx.html", "index.$$$",
                           "ped_007.html", "ped_-12.html", "links.txt", "alias.dat"}) {
    ScratchDir dir;
    dir.writeSimpleFrames();
    testsupport::writeDatabase(testsupport::twoChartFamily(), dir);
    dir.write("links.txt", "1\tpeople.html\n");
    // The alias shares no part of its name with the database file, so it can be recognised only by
    // being the same file on disk. Writing to it would overwrite indiv2.dat.
    std::filesystem::create_hard_link(dir.file("indiv2.dat"), dir.file("alias.dat"));
    std::map<std::string, std::string> before;
    for (const std::string& file : dir.list()) before[file] = dir.read(file);
    RunResult run = testsupport::runPedchart(dir.path(), {"-l", "links.txt", "-w", name});
    EXPECT_EQ(run.status, 255) << name;
    EXPECT_EQ(run.err, std::string("The file ") + name +
                           " of -w is one of the files of the run. Aborting\n");
    // Names and contents are compared together, so a file that was made, removed or altered before
    // the refusal fails the test.
    std::map<std::string, std::string> after;
    for (const std::string& file : dir.list()) after[file] = dir.read(file);
    EXPECT_EQ(after, before) << name;
  }
}

// -----------------------------------------------------------------------------------
// -t TEXT

const char* const kHeader =
    "<html><head>\n<TITLE lang=\"en\">Pedigree chart</TITLE>\n"
    "<title>second</title>\n</head><body>\n"
    "<nav><span class=\"site-title\"></span> <span class='site-title'></span></nav>\n<pre>\n";
const char* const kTail = "</pre><p><span class=\"site-title\"></span></p></body></html>\n";

// The simple frames are laid down first and three of them are then overwritten with frames that
// have titles and spans. The order matters: the other way round, the simple ones would replace
// these.
std::unique_ptr<ScratchDir> titledFolder() {
  auto dir = std::make_unique<ScratchDir>();
  dir->writeSimpleFrames();
  dir->write("ped_hdr.txt", kHeader);
  dir->write("ped_tail.txt", kTail);
  dir->write("ndx_hdr.txt", "<title>Index</title><h1><span class=\"site-title\"></span></h1>\n");
  testsupport::writeDatabase(testsupport::twoChartFamily(), *dir);
  return dir;
}

// What kHeader becomes with a title. The first TITLE gets the new text and keeps its attribute,
// and the second stays as it was. The span with double quotes is filled and the one with single
// quotes stays empty. Both arguments go in as they are, so callers pass them already escaped.
std::string header(const std::string& title, const std::string& site) {
  return "<html><head>\n<TITLE lang=\"en\">" + title +
         "</TITLE>\n<title>second</title>\n</head><body>\n<nav><span class=\"site-title\">" + site +
         "</span> <span class='site-title'></span></nav>\n<pre>\n";
}

TEST(SiteTitle, ChartsTheIndexAndTheFrames) {
  std::unique_ptr<ScratchDir> plain = titledFolder(), titled = titledFolder();
  ASSERT_EQ(testsupport::runPedchart(plain->path(), {"-n", "1"}).status, 0);
  RunResult run = testsupport::runPedchart(titled->path(), {"-n", "1", "-t", "Lee & <Sons> \"1\""});
  ASSERT_EQ(run.status, 0) << run.err;
  // The echo on standard output shows the title as typed; escaping is for the HTML alone.
  EXPECT_NE(run.out.find("\"t\" Site title Lee & <Sons> \"1\"\n"), std::string::npos);
  const std::string site = "Lee &amp; &lt;Sons&gt; &quot;1&quot;";
  const std::string tail =
      "</pre><p><span class=\"site-title\">" + site + "</span></p></body></html>\n";
  struct Page {
    const char* name;
    const char* title;
  } pages[] = {{"ped_001.html", "John Lee, chart 1 &#8211; "},
               {"ped_002.html", "Father2 Lee, chart 2 &#8211; "}};
  for (const Page& page : pages) {
    std::string made = titled->read(page.name);
    std::string expected = plain->read(page.name);
    // Without -t the header frame is copied unchanged. The lines below rely on that, as they cut
    // header and tail off by their lengths and put the titled ones in their place, so everything
    // between must be the same in both runs.
    ASSERT_EQ(expected.find(kHeader), 0u);
    expected = header(page.title + site, site) + expected.substr(std::strlen(kHeader));
    expected = expected.substr(0, expected.size() - std::strlen(kTail)) + tail;
    EXPECT_EQ(made, expected) << page.name;
  }
  EXPECT_EQ(linesOf(titled->read("ped_ndx.html")).at(0),
            "<title>Index of names &#8211; " + site + "</title><h1><span class=\"site-title\">" +
                site + "</span></h1>");
}

TEST(SiteTitle, PrivacyNoSubjectAndAnEmptyTitle) {
  struct Case {
    // At least two arguments are needed in each case, because the page to read is chosen by
    // looking at the second.
    std::vector<std::string> args;
    std::string title;
    std::string site;
  } cases[] = {
      // Nothing is dated, so everyone is living.
      {{"-P", "100", "-t", "Lees"}, "Living Lee, chart 1 &#8211; Lees", "Lees"},
      {{"-r", "999", "-S", "7", "-t", "Lees"}, "Chart 7 &#8211; Lees", "Lees"},
      {{"-t", ""}, "John Lee, chart 1", ""},
      {{"-R", "1", "-t", "x"}, "John Lee, chart 1 &#8211; x", "x"},
  };
  for (const Case& c : cases) {
    std::unique_ptr<ScratchDir> dir = titledFolder();
    // SOURCE_DATE_EPOCH fixes the current date for the run, so the result does not depend on the
    // day of the test.
    RunResult run =
        testsupport::runPedchart(dir->path(), c.args, {{"SOURCE_DATE_EPOCH", "1781481600"}});
    ASSERT_EQ(run.status, 0) << run.err;
    std::string page = dir->read(c.args[1] == "999" ? "ped_007.html" : "ped_001.html");
    EXPECT_EQ(page.substr(0, header(c.title, c.site).size()), header(c.title, c.site));
  }
}

}  // namespace
