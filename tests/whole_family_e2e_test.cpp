// Whole-family runs (pedchart -a N): after the cascade from the start person, the
// first individual on no chart yet who is nobody's parent, then the first on no chart
// yet, each on a new chart with his cascade, until everyone is placed. A table of
// family shapes gives the exact drawings (the file of -w); a generated family checks
// every individual placed, every link whole, and chart numbers past 32767.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/e2e.h"
#include "support/family_generator.h"
#include "support/link_check.h"
#include "support/paf_fixture.h"

namespace {

using testsupport::Person;
using testsupport::ScratchDir;

struct Drawing {
  uint32_t rin = 0;
  long chart = 0;
  int position = 0;
  std::string kind;
};

std::vector<Drawing> drawingsOf(const std::string& text) {
  std::vector<Drawing> drawings;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    Drawing d;
    fields >> d.rin >> d.chart >> d.position >> d.kind;
    drawings.push_back(d);
  }
  return drawings;
}

// The chart pages of the folder (not the index page).
std::set<std::string> chartPages(const ScratchDir& dir) {
  std::set<std::string> pages;
  for (const std::string& name : dir.list()) {
    if (name.ends_with(".html") && name != "ped_ndx.html") pages.insert(name);
  }
  return pages;
}

std::string pageName(long chart) {
  char name[32];
  std::snprintf(name, sizeof name, "ped_%3.3ld.html", chart);
  return name;
}

// Every individual of the database (not "D") is drawn, his first drawing in full,
// and no "D" record is; every chart drawn on has its page, every link resolves (a
// continuation the generation limit stopped aside), and nothing is left behind.
void expectEveryonePlaced(const ScratchDir& dir, const paf::PafWriter& w,
                          const std::vector<Drawing>& drawings) {
  std::map<uint32_t, std::string> firstKind;
  std::set<std::string> drawnOn;
  for (const Drawing& d : drawings) {
    firstKind.emplace(d.rin, d.kind);
    drawnOn.insert(pageName(d.chart));
  }
  for (uint16_t rin = 1; rin <= w.individualCount(); ++rin) {
    bool deleted = const_cast<paf::PafWriter&>(w).individual(rin).sex == 'D';
    EXPECT_EQ(firstKind.count(rin), deleted ? 0u : 1u) << "RIN " << rin;
    if (!deleted) {
      EXPECT_EQ(firstKind[rin], "full") << "RIN " << rin;
    }
  }
  std::set<std::string> pages = chartPages(dir);
  for (const std::string& page : drawnOn) EXPECT_EQ(pages.count(page), 1u) << page;
  testsupport::LinkReport report = testsupport::checkLinks(dir.path());
  for (const auto& link : report.broken) ADD_FAILURE() << link.page << ": " << link.target;
  for (const std::string& name : dir.list()) EXPECT_EQ(name.find(".$$$"), std::string::npos);
}

paf::PafWriter marriedTwice() {
  paf::PafWriter w;
  uint16_t fred = w.addPerson(Person("Fred", "Two", 'M'));
  uint16_t ann = w.addPerson(Person("Ann", "First"));
  uint16_t beth = w.addPerson(Person("Beth", "Second"));
  uint16_t carl = w.addPerson(Person("Carl", "Two", 'M'));
  uint16_t dora = w.addPerson(Person("Dora", "Two"));
  w.addChild(w.addMarriage(fred, ann), carl);
  w.addChild(w.addMarriage(fred, beth), dora);
  return w;
}

paf::PafWriter childlessCouple() {
  paf::PafWriter w;
  uint16_t hugo = w.addPerson(Person("Hugo", "Less", 'M'));
  uint16_t wilma = w.addPerson(Person("Wilma", "Less"));
  w.addMarriage(hugo, wilma);
  return w;
}

paf::PafWriter siblings() {
  paf::PafWriter w;
  uint16_t paul = w.addPerson(Person("Paul", "Sib", 'M'));
  uint16_t mary = w.addPerson(Person("Mary", "Sib"));
  uint16_t parents = w.addMarriage(paul, mary);
  for (const char* child : {"Sam", "Sue", "Tom"}) {
    w.addChild(parents, w.addPerson(Person(child, "Sib", child[1] == 'u' ? 'F' : 'M')));
  }
  return w;
}

// Odd is his own father.
paf::PafWriter ownAncestor() {
  paf::PafWriter w;
  uint16_t odd = w.addPerson(Person("Odd", "Loop", 'M'));
  w.addChild(w.addMarriage(odd, 0), odd);
  return w;
}

// Lone (1) has no parents and no marriages; Kit (4) is the child of Ned and Nan.
paf::PafWriter loneAndFamily() {
  paf::PafWriter w;
  w.addPerson(Person("Lone", "Wolf", 'M'));
  uint16_t ned = w.addPerson(Person("Ned", "Kin", 'M'));
  uint16_t nan = w.addPerson(Person("Nan", "Kin"));
  w.addChild(w.addMarriage(ned, nan), w.addPerson(Person("Kit", "Kin")));
  return w;
}

// Three generations: Gus and Hilda (1, 2), their son Per (3) and his wife Qin (4),
// their children Kai (5) and Kim (6); Kai's wife Sia (7) has no children.
paf::PafWriter threeGenerations() {
  paf::PafWriter w;
  uint16_t gus = w.addPerson(Person("Gus", "Mid", 'M'));
  uint16_t hilda = w.addPerson(Person("Hilda", "Old"));
  uint16_t per = w.addPerson(Person("Per", "Mid", 'M'));
  uint16_t qin = w.addPerson(Person("Qin", "New"));
  uint16_t kai = w.addPerson(Person("Kai", "Mid", 'M'));
  uint16_t kim = w.addPerson(Person("Kim", "Mid"));
  uint16_t sia = w.addPerson(Person("Sia", "Far"));
  w.addChild(w.addMarriage(gus, hilda), per);
  uint16_t parents = w.addMarriage(per, qin);
  w.addChild(parents, kai);
  w.addChild(parents, kim);
  w.addMarriage(kai, sia);
  return w;
}

// Records 1 and 3 hold no individual; Ann (2) and Bob (4) are not related.
paf::PafWriter withDeletedRecords() {
  paf::PafWriter w;
  w.addPerson(Person("Gone", "Away", 'D'));
  w.addPerson(Person("Ann", "Here"));
  w.addPerson(Person("Lost", "Away", 'D'));
  w.addPerson(Person("Bob", "Here", 'M'));
  return w;
}

// A line of fathers L0 (1) to L5 (6), no mothers.
paf::PafWriter fathersOnly() {
  paf::PafWriter w;
  std::vector<uint16_t> line;
  for (int k = 0; k <= 5; ++k) {
    line.push_back(w.addPerson(Person("L" + std::to_string(k), "Line", 'M')));
  }
  for (int k = 0; k < 5; ++k) w.addChild(w.addMarriage(line[k + 1], 0), line[k]);
  return w;
}

TEST(WholeFamily, EveryoneIsPlacedInTheOrderOfTheRule) {
  struct Case {
    const char* name;
    paf::PafWriter w;
    std::vector<std::string> args;
    std::string where;  // the file of -w, exactly
  } cases[] = {
      // Dora, the child of the second marriage, is the first one left who is nobody's
      // parent; her father is a reference to chart 1, her mother Beth drawn in full.
      {"married twice",
       marriedTwice(),
       {"-r", "4"},
       "4\t1\t1\tfull\n1\t1\t2\tfull\n2\t1\t3\tfull\n"
       "5\t2\t1\tfull\n1\t2\t2\treference\n3\t2\t3\tfull\n"},
      // Wilma on the Spouse: line is no position: she gets a chart of her own.
      {"childless couple", childlessCouple(), {"-s", "2"}, "1\t1\t1\tfull\n2\t2\t1\tfull\n"},
      {"siblings",
       siblings(),
       {"-r", "4"},
       "4\t1\t1\tfull\n1\t1\t2\tfull\n2\t1\t3\tfull\n"
       "3\t2\t1\tfull\n1\t2\t2\treference\n2\t2\t3\treference\n"
       "5\t3\t1\tfull\n1\t3\t2\treference\n2\t3\t3\treference\n"},
      // Odd fills his own line of fathers on chart 1 (nobody is placed before the chart
      // ends), continues on chart 2, where the walk stops at him.
      {"own ancestor",
       ownAncestor(),
       {},
       "1\t1\t1\tfull\n1\t1\t2\tfull\n1\t1\t4\tfull\n1\t1\t8\tfull\n"
       "1\t2\t1\tfull\n1\t2\t2\treference\n"},
      {"no parents, no marriages",
       loneAndFamily(),
       {"-r", "4"},
       "4\t1\t1\tfull\n2\t1\t2\tfull\n3\t1\t3\tfull\n1\t2\t1\tfull\n"},
      // From the middle: Qin (4) is a parent, so Kai (5) comes first, then Kim, then
      // Kai's childless wife Sia.
      {"start in the middle",
       threeGenerations(),
       {"-r", "3"},
       "3\t1\t1\tfull\n1\t1\t2\tfull\n2\t1\t3\tfull\n"
       "5\t2\t1\tfull\n3\t2\t2\treference\n4\t2\t3\tfull\n"
       "6\t3\t1\tfull\n3\t3\t2\treference\n4\t3\t3\treference\n"
       "7\t4\t1\tfull\n"},
      // The start person is a "D" record: chart 1 is empty; "D" records are no one.
      {"D records", withDeletedRecords(), {}, "2\t2\t1\tfull\n4\t3\t1\tfull\n"},
      // -m 5 stops every continuation (chart 2 is used up by L3's link): L4 and L5 are
      // parents both, so they wait for the second pass; L4 takes chart 3.
      {"parents left for the second pass",
       fathersOnly(),
       {"-m", "5"},
       "1\t1\t1\tfull\n2\t1\t2\tfull\n3\t1\t4\tfull\n4\t1\t8\tfull\n"
       "5\t3\t1\tfull\n6\t3\t2\tfull\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    dir.writeSimpleFrames();
    testsupport::writeDatabase(c.w, dir);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"-a", "1", "-w", "where.txt"});
    auto result = testsupport::runPedchart(dir.path(), args);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(dir.read("where.txt"), c.where);
    expectEveryonePlaced(dir, c.w, drawingsOf(dir.read("where.txt")));
  }
}

// The first cascade of a whole-family run is the plain run's: the same pages, the
// same index lines for it; the new charts come after it and add their own lines.
TEST(WholeFamily, BeginsWithThePlainCascade) {
  paf::PafWriter w = threeGenerations();
  ScratchDir plain, whole;
  for (const ScratchDir* dir : {&plain, &whole}) {
    dir->writeSimpleFrames();
    testsupport::writeDatabase(w, *dir);
  }
  auto plainRun = testsupport::runPedchart(plain.path(), {"-r", "3", "-n", "1"});
  auto wholeRun = testsupport::runPedchart(whole.path(), {"-r", "3", "-n", "1", "-a", "1"});
  ASSERT_EQ(plainRun.status, 0) << plainRun.err;
  ASSERT_EQ(wholeRun.status, 0) << wholeRun.err;
  EXPECT_EQ(whole.read("ped_001.html"), plain.read("ped_001.html"));
  EXPECT_EQ(chartPages(whole), (std::set<std::string>{"ped_001.html", "ped_002.html",
                                                      "ped_003.html", "ped_004.html"}));
  // The summary says so, and the progress lines go on with the new charts.
  EXPECT_EQ(wholeRun.out.find(plainRun.out.substr(0, plainRun.out.find("\n\n"))), 0u);
  EXPECT_NE(wholeRun.out.find("\"a\" Whole family 1\n\n"), std::string::npos);
  EXPECT_NE(wholeRun.out.find("Chart 004 Position 01"), std::string::npos);
  // Everyone has one index line, to where he is drawn in full.
  auto line = [](const char* target, const char* name, int rin) {
    char text[160];
    std::snprintf(text, sizeof text, "<A HREF = \"ped_%s\">%-32s</A> %5d %14s %14s\n", target, name,
                  rin, "", "");
    return std::string(text);
  };
  EXPECT_EQ(whole.read("ped_ndx.html"),
            "<index>\n" + line("004.html#p01n01", "Far Sia", 7) +
                line("001.html#p01n02", "Mid Gus", 1) + line("002.html#p01n01", "Mid Kai", 5) +
                line("003.html#p01n01", "Mid Kim", 6) + line("001.html#p01n01", "Mid Per", 3) +
                line("002.html#p01n03", "New Qin", 4) + line("001.html#p01n03", "Old Hilda", 2) +
                "</index>\n");
}

// Chart numbers of a whole-family run go on past 32767 (a plain run's wrap to -32768),
// and every page name is a new positive number.
TEST(WholeFamily, ChartNumbersPass32767WithoutWrapping) {
  testsupport::FamilyOptions options;
  options.people = 600;
  options.founderCouples = 8;
  options.generationSize = 90;
  testsupport::GeneratedFamilies families = testsupport::generateFamilies(options);
  ScratchDir dir;
  dir.writeSimpleFrames();
  testsupport::writeDatabase(families.writer, dir);
  auto result =
      testsupport::runPedchart(dir.path(), {"-r", std::to_string(families.youngest), "-S", "32700",
                                            "-C", "32701", "-a", "1", "-w", "where.txt"});
  ASSERT_EQ(result.status, 0) << result.err;
  std::vector<Drawing> drawings = drawingsOf(dir.read("where.txt"));
  expectEveryonePlaced(dir, families.writer, drawings);
  std::set<std::string> pages = chartPages(dir);
  long last = 32699 + static_cast<long>(pages.size());
  ASSERT_GT(last, 33000);
  for (long chart = 32700; chart <= last; ++chart) EXPECT_EQ(pages.count(pageName(chart)), 1u);
  // References name the charts beyond 32767 as they are.
  bool referenceBeyond = false;
  for (const Drawing& d : drawings) referenceBeyond |= d.kind == "reference" && d.chart > 32767;
  EXPECT_TRUE(referenceBeyond);
  std::string page = dir.read(pageName(last));
  EXPECT_NE(page.find("as no. "), std::string::npos);
  EXPECT_EQ(page.find("chart no. -"), std::string::npos);
}

TEST(WholeFamily, NegativeChartNumbersAreRefused) {
  for (const std::vector<std::string>& numbers :
       std::vector<std::vector<std::string>>{{"-S", "-1"}, {"-C", "40000"}}) {
    ScratchDir dir;
    dir.writeSimpleFrames();
    testsupport::writeDatabase(siblings(), dir);
    std::vector<std::string> args = numbers;
    args.insert(args.end(), {"-a", "1"});
    auto result = testsupport::runPedchart(dir.path(), args);
    EXPECT_EQ(result.status, 255);
    EXPECT_EQ(result.err, "Chart numbers cannot be negative with -a. Aborting\n");
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(chartPages(dir).empty());
  }
}

}  // namespace
