// The cascade of charts from end to end: continuation numbering, generation limits,
// references to earlier charts, ancestors met twice, the subject of a continuation,
// the limit of eight continuations per chart, charts with no position filled, 16-bit
// chart numbers, and a page name met again, which ends the run.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "chart/chart_page.h"
#include "chart/markup/trim.h"
#include "support/e2e.h"
#include "support/link_check.h"
#include "support/paf_fixture.h"

namespace {

using testsupport::Person;
using testsupport::ScratchDir;

void addParents(paf::PafWriter& w, uint16_t child, uint16_t father, uint16_t mother) {
  w.addChild(w.addMarriage(father, mother), child);
}

// A straight line of fathers: L0 (the subject), his father L1, his father L2, and
// so on up to L13, each with a wife Wk who has no parents.
paf::PafWriter fatherLine() {
  paf::PafWriter w;
  std::vector<uint16_t> line;
  for (int k = 0; k <= 13; ++k)
    line.push_back(w.addPerson(Person("L" + std::to_string(k), "Line", 'M')));
  for (int k = 0; k < 13; ++k) {
    uint16_t wife = w.addPerson(Person("W" + std::to_string(k + 1), "Wife"));
    addParents(w, line[k], line[k + 1], wife);
  }
  return w;
}

// A full pedigree of the given positions: position k is "P<k> Tag", his parents are
// the positions 2k and 2k + 1.
paf::PafWriter fullPedigree(int lastPosition) {
  paf::PafWriter w;
  std::vector<uint16_t> rin(lastPosition + 1, 0);
  for (int k = 1; k <= lastPosition; ++k) {
    rin[k] = w.addPerson(Person("P" + std::to_string(k), "Tag", k == 1 || k % 2 == 0 ? 'M' : 'F'));
  }
  for (int k = 1; 2 * k + 1 <= lastPosition; ++k) addParents(w, rin[k], rin[2 * k], rin[2 * k + 1]);
  return w;
}

std::set<std::string> htmlPages(const ScratchDir& dir) {
  std::set<std::string> pages;
  for (const std::string& name : dir.list()) {
    if (name.size() > 5 && name.substr(name.size() - 5) == ".html" && name != "ped_ndx.html") {
      pages.insert(name);
    }
  }
  return pages;
}

std::vector<std::string> unmadeTargets(const ScratchDir& dir) {
  testsupport::LinkReport report = testsupport::checkLinks(dir.path());
  for (const auto& link : report.broken) {
    if (link.target != "ped_ndx.html") ADD_FAILURE() << link.page << ": " << link.target;
  }
  std::vector<std::string> targets;
  for (const auto& link : report.unmadeContinuations)
    targets.push_back(link.page + ">" + link.target);
  return targets;
}

// The rows of a chart as the page shows them: the template, trimmed, with the given
// rows replaced.
std::string chartRows(const std::map<int, std::string>& changed) {
  std::string rows;
  for (int row = 0; row < chart::kChartRows; ++row) {
    std::string text = chart::chartTemplate()[row];
    chart::trimTrailingBlanks(text);
    auto it = changed.find(row);
    rows += (it == changed.end() ? text : it->second) + "\n";
  }
  return rows;
}

std::string framedPage(const std::string& rows) {
  return "<pre>\n" + rows + "\f" + "</pre>\n";
}

TEST(Cascade, NumberingAndGenerationLimits) {
  struct Case {
    std::vector<std::string> args;
    std::set<std::string> pages;
    std::vector<std::string> unmade;
  } cases[] = {
      {{}, {"ped_001.html", "ped_002.html", "ped_003.html", "ped_004.html", "ped_005.html"}, {}},
      {{"-m", "5"}, {"ped_001.html"}, {"ped_001.html>ped_002.html#p01n01"}},
      {{"-m", "6"}, {"ped_001.html", "ped_002.html"}, {"ped_002.html>ped_003.html#p01n01"}},
      {{"-m", "10"},
       {"ped_001.html", "ped_002.html", "ped_003.html"},
       {"ped_003.html>ped_004.html#p01n01"}},
      {{"-S", "5", "-C", "20"},
       {"ped_005.html", "ped_020.html", "ped_021.html", "ped_022.html", "ped_023.html"},
       {}},
      {{"-S", "5", "-C", "20", "-m", "6"},
       {"ped_005.html", "ped_020.html"},
       {"ped_020.html>ped_021.html#p01n01"}},
      {{"-S", "998", "-C", "999", "-m", "14"},
       {"ped_998.html", "ped_999.html", "ped_1000.html", "ped_1001.html"},
       {"ped_1001.html>ped_1002.html#p01n01"}},
  };
  paf::PafWriter w = fatherLine();
  for (const Case& c : cases) {
    ScratchDir dir;
    dir.writeSimpleFrames();
    testsupport::writeDatabase(w, dir);
    auto result = testsupport::runPedchart(dir.path(), c.args);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(htmlPages(dir), c.pages);
    EXPECT_EQ(unmadeTargets(dir), c.unmade);
  }
}

TEST(Cascade, ContinuationChartsShowTheLineFromTheirSubject) {
  ScratchDir dir;
  dir.writeSimpleFrames();
  testsupport::writeDatabase(fatherLine(), dir);
  ASSERT_EQ(testsupport::runPedchart(dir.path(), {"-S", "5", "-C", "20"}).status, 0);
  // Chart 20 continues L3, the great-grandfather of chart 5; its own great-grandfather
  // L6 links on to chart 21.
  std::string page = dir.read("ped_020.html");
  EXPECT_NE(page.find("\n  L3 Line\n"), std::string::npos);
  EXPECT_NE(page.find("\n  |Spouse: W3 Wife\n"), std::string::npos);
  EXPECT_NE(page.find("______<A HREF = \"ped_021.html#p01n01\">L6 Line -></A>\n"),
            std::string::npos);
  EXPECT_NE(
      dir.read("ped_005.html").find("______<A HREF = \"ped_020.html#p01n01\">L3 Line -></A>\n"),
      std::string::npos);
}

TEST(Cascade, AtMostEightContinuationsPerChart) {
  ScratchDir dir;
  dir.writeSimpleFrames();
  testsupport::writeDatabase(fullPedigree(31), dir);
  auto result = testsupport::runPedchart(dir.path(), {});
  ASSERT_EQ(result.status, 0) << result.err;
  std::set<std::string> expected;
  for (int chartNumber = 1; chartNumber <= 9; ++chartNumber) {
    char name[32];
    std::snprintf(name, sizeof name, "ped_%3.3d.html", chartNumber);
    expected.insert(name);
  }
  EXPECT_EQ(htmlPages(dir), expected);
  EXPECT_TRUE(unmadeTargets(dir).empty());
  // Positions 8 to 15 link to charts 2 to 9 in position order; each continuation has
  // the other parent of the family as the subject's spouse.
  std::string first = dir.read("ped_001.html");
  for (int position = 8; position <= 15; ++position) {
    char link[80];
    std::snprintf(link, sizeof link, "<A HREF = \"ped_%3.3d.html#p01n01\">P%d Tag -></A>",
                  position - 6, position);
    EXPECT_NE(first.find(link), std::string::npos) << link;
  }
  EXPECT_NE(dir.read("ped_002.html").find("\n  |Spouse: P9 Tag\n"), std::string::npos);
  EXPECT_NE(dir.read("ped_003.html").find("\n  |Spouse: P8 Tag\n"), std::string::npos);
  EXPECT_NE(dir.read("ped_003.html").find("\n  ______P18 Tag\n"), std::string::npos);
}

// S's parents F and M are cousins: their fathers A and B are sons of G1 and G2, so G1
// and G2 stand twice on chart 1 (positions 8, 9 and 12, 13). G1 has parents P1 and P2;
// H, the father of A's wife, is a son of G1 by a second wife Z.
struct CousinFamilies {
  paf::PafWriter w;
  CousinFamilies() {
    auto man = [&](const char* name) { return w.addPerson(Person(name, "Cou", 'M')); };
    auto woman = [&](const char* name) { return w.addPerson(Person(name, "Cou", 'F')); };
    uint16_t s = man("S"), f = man("F"), m = woman("M"), a = man("A"), aw = woman("Aw");
    uint16_t b = man("B"), bw = woman("Bw"), g1 = man("G1"), g2 = woman("G2"), h = man("H");
    uint16_t hw = woman("Hw"), z = woman("Z"), p1 = man("P1"), p2 = woman("P2");
    addParents(w, s, f, m);
    addParents(w, f, a, aw);
    addParents(w, m, b, bw);
    uint16_t g = w.addMarriage(g1, g2);
    w.addChild(g, a);
    w.addChild(g, b);
    addParents(w, aw, h, hw);
    addParents(w, h, g1, z);
    addParents(w, g1, p1, p2);
  }
};

TEST(Cascade, CousinsAncestorsAreDrawnTwiceAndReferencedLater) {
  ScratchDir dir;
  dir.writeSimpleFrames();
  testsupport::writeDatabase(CousinFamilies().w, dir);
  auto result = testsupport::runPedchart(dir.path(), {});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(htmlPages(dir), (std::set<std::string>{"ped_001.html", "ped_002.html", "ped_003.html",
                                                   "ped_004.html"}));
  EXPECT_TRUE(unmadeTargets(dir).empty());

  // Chart 1: G1 and G2 in full at positions 8, 9 and again at 12, 13; G1 links to a
  // continuation from both places.
  EXPECT_EQ(dir.read("ped_001.html"),
            framedPage(chartRows({
                {1, "              ______<A HREF = \"ped_002.html#p01n01\">G1 Cou -></A>"},
                {9, "        ______A Cou"},
                {17, "        |     |_____G2 Cou"},
                {23, "  ______F Cou"},
                {31, "  |     |     ______<A HREF = \"ped_003.html#p01n01\">H Cou -></A>"},
                {39, "  |     |_____Aw Cou"},
                {45, "  |           |_____Hw Cou"},
                {51, "  S Cou"},
                {61, "  |           ______<A HREF = \"ped_004.html#p01n01\">G1 Cou -></A>"},
                {69, "  |     ______B Cou"},
                {77, "  |     |     |_____G2 Cou"},
                {83, "  |_____M Cou"},
                {97, "        |_____Bw Cou"},
            })));
  // One progress line for every person found, references included.
  std::string progress;
  auto found = [&](int chartNumber, int position, const char* name) {
    char line[80];
    std::snprintf(line, sizeof line, "Chart %3.3d Position %2.2d %32.32s\r", chartNumber, position,
                  name);
    progress += line;
  };
  const char* firstChart[] = {"S Cou",  "F Cou",  "M Cou", "A Cou",  "Aw Cou", "B Cou", "Bw Cou",
                              "G1 Cou", "G2 Cou", "H Cou", "Hw Cou", "G1 Cou", "G2 Cou"};
  for (int position = 1; position <= 13; ++position) found(1, position, firstChart[position - 1]);
  const char* laterCharts[][3] = {
      {"G1 Cou", "P1 Cou", "P2 Cou"}, {"H Cou", "G1 Cou", "Z Cou"}, {"G1 Cou", "P1 Cou", "P2 Cou"}};
  for (int chartNumber = 2; chartNumber <= 4; ++chartNumber) {
    for (int position = 1; position <= 3; ++position) {
      found(chartNumber, position, laterCharts[chartNumber - 2][position - 1]);
    }
  }
  EXPECT_NE(result.out.find("\n\n" + progress + "\n"), std::string::npos) << result.out;

  // Chart 3 (H): his father G1 was last placed at position 1 of chart 2, not at
  // position 12 of chart 1; nothing is drawn above the reference.
  EXPECT_EQ(dir.read("ped_003.html"),
            framedPage(chartRows({
                {23, "  ______G1 Cou"},
                {25, "  |      bp.  This person is the same person"},
                {26, "  |      m.   <A HREF = \"ped_002.html#p01n01\">as no. 1 on chart no. 2</A>"},
                {51, "  H Cou"},
                {59, "  |Spouse: Hw Cou"},
                {83, "  |_____Z Cou"},
            })));
  // Chart 4 (G1 again): drawn in full as its subject; his parents, placed on chart 2,
  // are references on the father's "m." row and the mother's "d." row.
  EXPECT_EQ(dir.read("ped_004.html"),
            framedPage(chartRows({
                {23, "  ______P1 Cou"},
                {25, "  |      bp.  This person is the same person"},
                {26, "  |      m.   <A HREF = \"ped_002.html#p01n02\">as no. 2 on chart no. 2</A>"},
                {51, "  G1 Cou"},
                {59, "  |Spouse: G2 Cou"},
                {83, "  |_____P2 Cou"},
                {85, "         bp.  This person is the same person"},
                {86, "         d.   <A HREF = \"ped_002.html#p01n03\">as no. 3 on chart no. 2</A>"},
            })));
}

TEST(Cascade, SubjectThatCannotBeDrawnGivesTheBareTemplate) {
  paf::PafWriter w = fullPedigree(3);
  uint16_t deleted = w.addPerson(Person("Gone", "Away", 'D'));
  w.individual(deleted).parentsMarriage = 1;  // his parents are not followed
  for (const std::string& subject :
       {std::to_string(deleted), std::string("5"), std::string("60000")}) {
    ScratchDir dir;
    dir.writeSimpleFrames();
    testsupport::writeDatabase(w, dir);
    auto result = testsupport::runPedchart(dir.path(), {"-r", subject});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(htmlPages(dir), std::set<std::string>{"ped_001.html"});
    EXPECT_EQ(dir.read("ped_001.html"), framedPage(chartRows({})));
    EXPECT_EQ(result.out.find("Chart 001 Position"), std::string::npos) << subject;
  }
}

// Chart numbers are 16-bit: after 32767 comes -32768, and the page names follow.
TEST(Cascade, ChartNumbersWrapAt16Bits) {
  ScratchDir dir;
  dir.writeSimpleFrames();
  testsupport::writeDatabase(fatherLine(), dir);
  auto result = testsupport::runPedchart(dir.path(), {"-S", "5", "-C", "32767"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(htmlPages(dir),
            (std::set<std::string>{"ped_005.html", "ped_32767.html", "ped_-32768.html",
                                   "ped_-32767.html", "ped_-32766.html"}));
  EXPECT_NE(result.out.find("Chart -32768 Position 01"), std::string::npos);
  EXPECT_TRUE(unmadeTargets(dir).empty());
}

// A page this run has written is never made again: -S 5 -C 2 numbers the fourth
// continuation 5, the first chart's number. The run ends before that page, which
// keeps the first chart; the pages made before stay, and so do the work files.
TEST(Cascade, APageNameMetAgainEndsTheRun) {
  struct Case {
    std::vector<std::string> args;
    std::string page;
    std::set<std::string> pages;  // left by the run
  } cases[] = {
      {{"-S", "5", "-C", "2"},
       "ped_005.html",
       {"ped_002.html", "ped_003.html", "ped_004.html", "ped_005.html"}},
      {{"-S", "32767", "-C", "32767"}, "ped_32767.html", {"ped_32767.html"}},
      {{"-S", "-32766", "-C", "32767"},
       "ped_-32766.html",
       {"ped_-32766.html", "ped_32767.html", "ped_-32768.html", "ped_-32767.html"}},
  };
  for (const Case& c : cases) {
    ScratchDir dir, limited;
    for (const ScratchDir* d : {&dir, &limited}) {
      d->writeSimpleFrames();
      testsupport::writeDatabase(fatherLine(), *d);
    }
    auto result = testsupport::runPedchart(dir.path(), c.args);
    EXPECT_EQ(result.status, 255);
    EXPECT_EQ(result.err, "Page " + c.page + " was already written in this run. Aborting\n");
    EXPECT_EQ(htmlPages(dir), c.pages);
    // The first chart's page as a run that makes no continuation writes it.
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"-m", "5"});
    ASSERT_EQ(testsupport::runPedchart(limited.path(), args).status, 0);
    EXPECT_EQ(dir.read(c.page), limited.read(c.page));
    for (const char* workFile : {"contfile.$$$", "rin_file.$$$", "notes.$$$", "index.$$$"}) {
      EXPECT_TRUE(dir.exists(workFile)) << workFile;
    }
    EXPECT_FALSE(dir.exists("ped_ndx.html"));
  }
}

}  // namespace
