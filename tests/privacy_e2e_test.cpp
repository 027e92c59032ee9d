// Living people kept private (pedchart -P YEARS): who counts as living, through a
// family's lines of descent, and what the charts, the index and the notes show of
// them; runs without the option, or where nobody is living, stay as they were.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "paf/paf_file.h"
#include "paf/paf_writer.h"
#include "support/e2e.h"
#include "support/paf_fixture.h"

namespace {

using paf::packDate;
using testsupport::Person;
using testsupport::RunResult;
using testsupport::ScratchDir;

constexpr const char* kMidJune2026 = "1781481600";  // 2026-06-15 00:00 UTC

// Three generations on chart 1: Sam (1), his parents Frank (2) and Mary (3), Frank's
// parents George (4) and Grace (5). Every one has a note naming him.
struct Family {
  enum Rin : uint16_t { kSam = 1, kFrank, kMary, kGeorge, kGrace };
  paf::PafWriter writer;
  uint16_t parents = 0;       // Frank and Mary
  uint16_t grandparents = 0;  // George and Grace

  static constexpr const char* kGiven[] = {"", "Sam", "Frank", "Mary", "George", "Grace"};
  static constexpr const char* kSurname[] = {"", "Child", "Child", "Mother", "Child", "Elder"};

  Family() {
    for (uint16_t rin = kSam; rin <= kGrace; ++rin) {
      char sex = rin == kMary || rin == kGrace ? 'F' : 'M';
      writer.addPerson(Person(kGiven[rin], kSurname[rin], sex));
      writer.setNotes(rin, {std::string("Notes about ") + kGiven[rin]});
    }
    parents = writer.addMarriage(kFrank, kMary);
    grandparents = writer.addMarriage(kGeorge, kGrace);
    writer.addChild(parents, kSam);
    writer.addChild(grandparents, kFrank);
  }
  void born(uint16_t rin, paf::PafDate date) { writer.individual(rin).birthDate = date; }
  void died(uint16_t rin, paf::PafDate date) { writer.individual(rin).deathDate = date; }
  void diedIn(uint16_t rin, const std::string& place) {
    writer.individual(rin).deathPlace = writer.addPlace({place, "", "", ""});
  }
};

struct Pages {
  RunResult run;
  std::string charts;  // every chart page of the run, one after the other
  std::string index;
};

Pages runFamily(const paf::PafWriter& writer, const std::vector<std::string>& args,
                const std::string& epoch = kMidJune2026) {
  ScratchDir dir;
  dir.writeSimpleFrames();
  testsupport::writeDatabase(writer, dir);
  Pages pages;
  pages.run = testsupport::runPedchart(dir.path(), args, {{"SOURCE_DATE_EPOCH", epoch}});
  for (const std::string& name : dir.list()) {
    if (name.rfind("ped_", 0) == 0 && name != "ped_ndx.html") pages.charts += dir.read(name);
  }
  if (dir.exists("ped_ndx.html")) pages.index = dir.read("ped_ndx.html");
  return pages;
}

struct LivingCase {
  const char* what;
  std::function<void(Family&)> dates;
  std::set<uint16_t> living;
};

class WhoIsLiving : public testing::TestWithParam<LivingCase> {};

// With -P 100 in mid-2026 the cutoff is 1926 and the floor of a bound from a child
// 1846: a latest birth year above the cutoff, or none at all, or his own dates after
// it, and no recorded death (a death date or a death place) make a person living.
TEST_P(WhoIsLiving, OnTheChartsInTheIndexAndInTheNotes) {
  Family family;
  GetParam().dates(family);
  Pages pages = runFamily(family.writer, {"-r", "1", "-n", "1", "-P", "100"});
  ASSERT_EQ(pages.run.status, 0) << pages.run.err;
  for (uint16_t rin = Family::kSam; rin <= Family::kGrace; ++rin) {
    std::string given = Family::kGiven[rin];
    std::string surname = Family::kSurname[rin];
    SCOPED_TRACE(given);
    if (GetParam().living.count(rin) != 0) {
      EXPECT_EQ(pages.charts.find(given), std::string::npos);
      EXPECT_EQ(pages.index.find(given), std::string::npos);
      EXPECT_EQ(pages.run.out.find(given), std::string::npos);
      EXPECT_NE(pages.index.find(">" + surname + " Living "), std::string::npos);
    } else {
      EXPECT_NE(pages.charts.find(given + " " + surname), std::string::npos);
      EXPECT_NE(pages.charts.find("Notes about " + given), std::string::npos);
      EXPECT_NE(pages.index.find(">" + surname + " " + given + " "), std::string::npos);
    }
  }
}

using F = Family;
const LivingCase kLivingCases[] = {
    {"BornWithinTheYearsWithoutDeath",
     [](F& f) {
       f.born(F::kSam, packDate(1990));
       f.born(F::kFrank, packDate(1900));
       f.died(F::kFrank, packDate(1970));
       f.born(F::kMary, packDate(1905));  // no death, but born long ago
       f.born(F::kGeorge, packDate(1870));
       f.born(F::kGrace, packDate(1875));
     },
     {F::kSam}},
    {"BornInTheCutoffYearIsNotLiving", [](F& f) { f.born(F::kSam, packDate(1926)); }, {}},
    {"UndatedParentsAndGrandparentsOfARecentGrandchild",
     [](F& f) { f.born(F::kSam, packDate(1960)); },
     {F::kSam, F::kFrank, F::kMary, F::kGeorge, F::kGrace}},
    {"UndatedGrandparentsTwoGenerationsBeforeTheCutoff",
     [](F& f) { f.born(F::kSam, packDate(1955)); },  // 1955 - 30 = 1925
     {F::kSam, F::kFrank, F::kMary}},
    {"NoDatesAnywhere", [](F&) {}, {F::kSam, F::kFrank, F::kMary, F::kGeorge, F::kGrace}},
    {"RecordedDeathWithoutADate",
     [](F& f) { f.died(F::kSam, packDate(0, 0, 0, 1)); },  // "ABT " alone
     {F::kFrank, F::kMary, F::kGeorge, F::kGrace}},
    {"AfterABirthYearGivesNoYear",
     [](F& f) {
       f.born(F::kSam, packDate(1800, 0, 0, 3));
       f.born(F::kFrank, packDate(1900));
     },
     {F::kSam, F::kMary}},
    {"DualYearCountsItsSecondYear",
     [](F& f) { f.born(F::kSam, packDate(1926, 0, 0, 2, 1)); },
     {F::kSam}},
    {"DualYearEndingInTheCutoffYear",
     [](F& f) { f.born(F::kSam, packDate(1925, 0, 0, 2, 1)); },
     {}},
    {"MarriageYearOnly",
     [](F& f) { f.writer.marriage(f.parents).marriageDate = packDate(1942); },  // 1942 - 15
     {F::kSam, F::kFrank, F::kMary}},
    {"MarriageYearOnlyAtTheCutoff",
     [](F& f) { f.writer.marriage(f.parents).marriageDate = packDate(1941); },
     {F::kSam}},
    // A child who is also an ancestor of his parent bounds him not: the circle of
    // George and Frank takes only the bounds of Sam (off it), Mary and Grace.
    {"ParentLoopBelowADatedPerson",  // Frank and Mary by 1985, Grace by 1970
     [](F& f) {
       f.writer.addChild(f.parents, F::kGeorge);  // George a son of his own son Frank
       f.born(F::kSam, packDate(2000));
     },
     {F::kSam, F::kFrank, F::kMary, F::kGeorge, F::kGrace}},
    {"ParentLoopWithoutDates",
     [](F& f) { f.writer.addChild(f.parents, F::kGeorge); },
     {F::kSam, F::kFrank, F::kMary, F::kGeorge, F::kGrace}},
    // The bound from parents: nobody is born more than 80 years after a parent.
    {"AFatherBorn1840",  // Sam by 1920, Mary by 1905, George and Grace by 1846
     [](F& f) { f.born(F::kFrank, packDate(1840)); },
     {}},
    {"AMotherBorn1900",  // Sam by 1980, Frank by 1965, George and Grace by 1950
     [](F& f) { f.born(F::kMary, packDate(1900)); },
     {F::kSam, F::kFrank, F::kGeorge, F::kGrace}},
    {"AGrandfatherBorn1700OverUndatedGenerations",  // Frank by 1780, Sam by 1860
     [](F& f) { f.born(F::kGeorge, packDate(1700)); },
     {}},
    {"AParentEightyYearsBeforeTheCutoff",  // Sam by 1926
     [](F& f) { f.born(F::kFrank, packDate(1846)); },
     {}},
    {"AParentSeventyNineYearsBeforeTheCutoff",  // Sam by 1927
     [](F& f) { f.born(F::kFrank, packDate(1847)); },
     {F::kSam}},
    // The floor of the bound from a child lies 80 years before the cutoff, so that a
    // parent held there still bounds his children to the cutoff.
    {"TheUndatedBrotherOfAWomanBorn1800",  // their parents by 1846, Frank by 1926
     [](F& f) {
       f.writer.addChild(f.grandparents, F::kMary);
       f.born(F::kMary, packDate(1800));
     },
     {}},
    {"TheUndatedBrotherOfAWomanBorn1900",  // their parents by 1885, Frank by 1965
     [](F& f) {
       f.writer.addChild(f.grandparents, F::kMary);
       f.born(F::kMary, packDate(1900));
     },
     {F::kSam, F::kFrank}},
    // Records that contradict each other: his own dates that say he is young win.
    {"ParentLoopWithARecentBirthInIt",  // Mary by 1975 through George, Frank by 1985
     [](F& f) {
       f.writer.addChild(f.parents, F::kGeorge);
       f.born(F::kSam, packDate(2000));
       f.born(F::kGeorge, packDate(1990));
     },
     {F::kSam, F::kFrank, F::kMary, F::kGeorge, F::kGrace}},
    {"AFatherBornAfterHisSon",  // Frank by 1846 through Sam, born 1990
     [](F& f) {
       f.born(F::kSam, packDate(1800));
       f.born(F::kFrank, packDate(1990));
     },
     {F::kFrank}},
    {"ParentLoopWithADatedGrandmother",  // Frank by 1980, George and Sam 2060, Mary 2045
     [](F& f) {
       f.writer.addChild(f.parents, F::kGeorge);
       f.born(F::kGrace, packDate(1900));
     },
     {F::kSam, F::kFrank, F::kMary, F::kGeorge}},
    {"AManWhoIsHisOwnFatherWithAChildBorn2000",  // Frank by 1985, his son George by 2065
     [](F& f) {
       f.writer.addChild(f.parents, F::kFrank);
       f.writer.addChild(f.parents, F::kGeorge);
       f.born(F::kSam, packDate(2000));
     },
     {F::kSam, F::kFrank, F::kMary, F::kGeorge, F::kGrace}},
    {"ACircleOfTwoWithAnUndatedBrother",  // Mary by 1985, her son Sam by 2065
     [](F& f) {
       f.writer.addChild(f.parents, F::kGeorge);
       f.born(F::kGeorge, packDate(2000));
     },
     {F::kSam, F::kFrank, F::kMary, F::kGeorge, F::kGrace}},
    // Deaths: his own bounds him, a spouse's bounds him 15 years before it; a death
    // gives a year as a birth does (none without a year, none for "AFT").
    {"AnOwnDeathBoundsHisUndatedChildren",  // Sam by 1926, George and Grace 1846
     [](F& f) {
       f.writer.individual(F::kMary).sex = 'D';  // no wife to bound Sam by Frank's death
       f.died(F::kFrank, packDate(1846));
     },
     {F::kMary}},
    {"AnOwnDeathAYearLater",  // Sam by 1927
     [](F& f) {
       f.writer.individual(F::kMary).sex = 'D';
       f.died(F::kFrank, packDate(1847));
     },
     {F::kSam, F::kMary}},
    {"ASpousesDeathBoundsAnUndatedWife",  // Mary by 1926, George and Grace 1926
     [](F& f) { f.died(F::kFrank, packDate(1941)); },
     {F::kSam}},
    {"ASpousesDeathAYearLater",  // Mary, George and Grace by 1927
     [](F& f) { f.died(F::kFrank, packDate(1942)); },
     {F::kSam, F::kMary, F::kGeorge, F::kGrace}},
    {"ASpousesDualYearDeathCountsItsSecondYear",  // 1941/42: Mary by 1927
     [](F& f) { f.died(F::kFrank, packDate(1941, 0, 0, 2, 1)); },
     {F::kSam, F::kMary, F::kGeorge, F::kGrace}},
    {"ADeathWithoutAYearBoundsNothing",  // "10 Jan"
     [](F& f) { f.died(F::kFrank, packDate(0, 1, 10)); },
     {F::kSam, F::kMary, F::kGeorge, F::kGrace}},
    {"ASpousesDeathAfterAYearBoundsNothing",
     [](F& f) { f.died(F::kFrank, packDate(1800, 0, 0, 3)); },
     {F::kSam, F::kMary, F::kGeorge, F::kGrace}},
    {"ASpousesDeathThatIsOnlyAPlaceBoundsNothing",
     [](F& f) { f.diedIn(F::kFrank, "Deceased"); },
     {F::kSam, F::kMary, F::kGeorge, F::kGrace}},
    {"ASpousesDeathAgainstHerOwnYoungBirth",  // Mary by 1885, but born 1990
     [](F& f) {
       f.died(F::kFrank, packDate(1900));
       f.born(F::kMary, packDate(1990));
     },
     {F::kSam, F::kMary}},
    {"ASpousesDeathBeforeHerOwnOldBirth",  // Mary born 1920, by 1885 all the same
     [](F& f) {
       f.died(F::kFrank, packDate(1900));
       f.born(F::kMary, packDate(1920));
     },
     {F::kSam}},
    // A record marked "D" holds no individual, but a marriage that names it draws it:
    // it is shown as a living person is, whatever its dates say.
    {"ADrawnRecordMarkedD",
     [](F& f) {
       f.writer.individual(F::kMary).sex = 'D';
       f.born(F::kMary, packDate(1800));
       f.died(F::kMary, packDate(1850));
       for (uint16_t rin : {F::kSam, F::kFrank, F::kGeorge, F::kGrace}) {
         f.died(rin, packDate(1900));
       }
     },
     {F::kMary}},
    {"ARecordMarkedDNamedByAMarriagePastTheHeaderCount",
     [](F& f) {
       f.writer.overrideHeaderCount(paf::kMarriageFile, "1");  // Frank's parents beyond it
       f.writer.individual(F::kGrace).sex = 'D';
       f.born(F::kGrace, packDate(1800));
       for (uint16_t rin : {F::kSam, F::kFrank, F::kMary, F::kGeorge}) {
         f.died(rin, packDate(1900));
       }
     },
     {F::kGrace}},
    // A death place alone records a death, whatever the dates say.
    {"ADeathPlaceAlone",
     [](F& f) {
       f.born(F::kSam, packDate(1990));
       f.diedIn(F::kSam, "Berlin");
       f.diedIn(F::kFrank, "Deceased");
     },
     {F::kMary, F::kGeorge, F::kGrace}},
};
INSTANTIATE_TEST_SUITE_P(Cases, WhoIsLiving, testing::ValuesIn(kLivingCases),
                         [](const auto& info) { return info.param.what; });

// A rows of a chart page: the name row of a position is the row after its anchor.
std::vector<std::string> rowsAfterAnchor(const std::string& page, int position, int count) {
  char anchor[32];
  std::snprintf(anchor, sizeof anchor, "<A NAME=\"p01n%2.2d\"></A>", position);
  size_t at = page.find(anchor);
  std::vector<std::string> rows;
  if (at == std::string::npos) return rows;
  at = page.find('\n', at) + 1;
  for (int i = 0; i < count && at < page.size(); ++i) {
    size_t end = page.find('\n', at);
    rows.push_back(page.substr(at, end - at));
    at = end + 1;
  }
  return rows;
}

// A living father of a dead mother: his block keeps only his surname, the couple's
// marriage is not shown; with -R the RIN follows "Living"; the spouse of the subject,
// the continuation link over a living great-grandfather's name, his index line and
// the progress line show "Living" too.
TEST(LivingPerson, IsDrawnWithTheGivenNameLivingAndNothingElse) {
  paf::PafWriter w;
  uint16_t sam = w.addPerson(
      Person("Sam Peter", "Child", 'M').born(packDate(1990, 3, 4), "Leeds,Yorks").withTitle("Jr."));
  uint16_t frank = w.addPerson(Person("Frank", "Child", 'M').born(packDate(1960), "York"));
  uint16_t mary = w.addPerson(
      Person("Mary", "Mother").born(packDate(1899), "Hull").died(packDate(1985), "Hull"));
  uint16_t wife = w.addPerson(Person("Wendy", "Wife").born(packDate(1991)));
  w.addChild(w.addMarriage(frank, mary, packDate(1988), {"Selby", "", "", ""}), sam);
  w.addMarriage(sam, wife, packDate(2015), {"Ripon", "", "", ""});
  // Frank's line up to a great-grandfather of Sam and his father, undated: Frank's
  // grandfather (1960 - 30) is living, his great-grandfather (1915) is not.
  uint16_t below = frank;
  for (const char* given : {"Abel", "Abel", "Old"}) {
    uint16_t father = w.addPerson(Person(given, "Child", 'M'));
    w.addChild(w.addMarriage(father, 0), below);
    below = father;
  }
  Pages pages = runFamily(w, {"-r", "1", "-s", "4", "-n", "1", "-R", "1", "-P", "100"});
  ASSERT_EQ(pages.run.status, 0) << pages.run.err;

  EXPECT_EQ(rowsAfterAnchor(pages.charts, 1, 9),
            (std::vector<std::string>{"  Living Child-1", "   b.", "   bp.", "   m.", "   mp.",
                                      "   d.", "   dp.", "  |", "  |Spouse: Living Wife-4"}));
  EXPECT_EQ(
      rowsAfterAnchor(pages.charts, 2, 7),
      (std::vector<std::string>{"  ______Living Child-2", "  |      b.", "  |      bp.",
                                "  |      m.", "  |      mp.", "  |      d.", "  |      dp."}));
  EXPECT_EQ(
      rowsAfterAnchor(pages.charts, 3, 5),
      (std::vector<std::string>{"  |_____Mary Mother-3", "         b.   1899", "         bp.  Hull",
                                "         d.   1985", "         dp.  Hull"}));
  EXPECT_NE(pages.charts.find("<A HREF = \"ped_002.html#p01n01\">Living Child -></A>"),
            std::string::npos);
  EXPECT_NE(
      pages.run.out.find("Chart 001 Position 01 " + std::string(18, ' ') + "Living Child-1\r"),
      std::string::npos);
  EXPECT_NE(pages.index.find("<A HREF = \"ped_001.html#p01n01\">Child Living                    "
                             "</A>     1                              \n"),
            std::string::npos);
  for (const char* hidden : {"Sam", "Peter", "Jr.", "Leeds", "1990", "Frank", "York", "1960",
                             "Selby", "1988", "Wendy", "1991", "Ripon", "2015", "Abel"}) {
    EXPECT_EQ(pages.charts.find(hidden), std::string::npos) << hidden;
    EXPECT_EQ(pages.index.find(hidden), std::string::npos) << hidden;
    EXPECT_EQ(pages.run.out.find(hidden), std::string::npos) << hidden;
  }
}

// A record marked "D" that a marriage names as Sam's mother, with dates, places and a
// note; the marriage counted by the file's header, or past its count. With -P it is
// drawn as a living person is, and the couple's marriage shows neither date nor
// place; without it, as it is stored.
TEST(LivingPerson, ARecordMarkedDThatTheChartsDrawIsShownAsLiving) {
  for (bool pastTheCount : {false, true}) {
    SCOPED_TRACE(pastTheCount);
    paf::PafWriter w;
    uint16_t sam =
        w.addPerson(Person("Sam", "Child", 'M').born(packDate(1850)).died(packDate(1920)));
    uint16_t frank =
        w.addPerson(Person("Frank", "Child", 'M').born(packDate(1820)).died(packDate(1890)));
    uint16_t mary = w.addPerson(
        Person("Mary", "Mother", 'D').born(packDate(2001), "Hull").died(packDate(2002), "York"));
    w.setNotes(mary, {"Secret note"});
    if (pastTheCount) w.addMarriage(0, 0);  // the only marriage the header counts
    w.addChild(w.addMarriage(frank, mary, packDate(1845), {"Selby", "", "", ""}), sam);
    if (pastTheCount) w.overrideHeaderCount(paf::kMarriageFile, "1");
    Pages open = runFamily(w, {"-r", "1", "-n", "1", "-R", "1"});
    ASSERT_EQ(open.run.status, 0) << open.run.err;
    EXPECT_EQ(rowsAfterAnchor(open.charts, 3, 5),
              (std::vector<std::string>{"  |_____Mary Mother-3", "         b.   2001",
                                        "         bp.  Hull", "         d.   2002",
                                        "         dp.  York"}));
    Pages pages = runFamily(w, {"-r", "1", "-n", "1", "-R", "1", "-P", "100"});
    ASSERT_EQ(pages.run.status, 0) << pages.run.err;
    EXPECT_EQ(rowsAfterAnchor(pages.charts, 2, 5),
              (std::vector<std::string>{"  ______Frank Child-2", "  |      b.   1820",
                                        "  |      bp.", "  |      m.", "  |      mp."}));
    EXPECT_EQ(rowsAfterAnchor(pages.charts, 3, 5),
              (std::vector<std::string>{"  |_____Living Mother-3", "         b.", "         bp.",
                                        "         d.", "         dp."}));
    EXPECT_NE(pages.index.find(">Mother Living "), std::string::npos);
    for (const char* hidden : {"Mary", "2001", "Hull", "2002", "York", "Secret", "1845", "Selby"}) {
      EXPECT_EQ(pages.charts.find(hidden), std::string::npos) << hidden;
      EXPECT_EQ(pages.index.find(hidden), std::string::npos) << hidden;
      EXPECT_EQ(pages.run.out.find(hidden), std::string::npos) << hidden;
    }
  }
}

std::vector<std::string> everyFile(const ScratchDir& dir) {
  std::vector<std::string> files;
  for (const std::string& name : dir.list()) files.push_back(name + "\n" + dir.read(name));
  return files;
}

struct WholeRun {
  RunResult run;
  std::vector<std::string> files;
};

WholeRun runWhole(const paf::PafWriter& writer, const std::vector<std::string>& args) {
  ScratchDir dir;
  dir.writeSimpleFrames();
  testsupport::writeDatabase(writer, dir);
  WholeRun whole;
  whole.run = testsupport::runPedchart(dir.path(), args, {{"SOURCE_DATE_EPOCH", kMidJune2026}});
  whole.files = everyFile(dir);
  return whole;
}

// Without the option, with 0 or a negative number of years, and where nobody is
// living, the run is the same to the byte: console, status and every file. The
// database also has a marriage beyond the end of its file and a header count of
// individuals beyond the records there, which the pass over the database reads
// without a word.
TEST(LivingPerson, RunsThatShowNobodyAsLivingAreTodaysRuns) {
  Family family;
  for (uint16_t rin = Family::kSam; rin <= Family::kGrace; ++rin) {
    family.died(rin, packDate(1900 + rin));
  }
  family.writer.individual(Family::kGrace).parentsMarriage = 40;
  family.writer.overrideHeaderCount(paf::kIndividualFile, "9");
  family.writer.overrideHeaderCount(paf::kMarriageFile, "50");
  WholeRun today = runWhole(family.writer, {"-r", "1", "-n", "1", "-R", "1"});
  ASSERT_EQ(today.run.status, 0);
  for (const char* years : {"0", "-5", "100", "32767"}) {
    WholeRun run = runWhole(family.writer, {"-r", "1", "-n", "1", "-R", "1", "-P", years});
    EXPECT_EQ(run.run.status, today.run.status) << years;
    EXPECT_EQ(run.run.out, today.run.out) << years;
    EXPECT_EQ(run.run.err, today.run.err) << years;
    EXPECT_EQ(run.files, today.files) << years;
  }
}

// SOURCE_DATE_EPOCH counts only as digits, 1 to 15 of them; anything else is the
// clock's year. With -P 10, Sam born in 2000 is living in 1970 (epoch 0) and not now.
TEST(LivingPerson, TheCurrentYearComesFromSourceDateEpochOrTheClock) {
  Family family;
  family.born(Family::kSam, packDate(2000));
  for (uint16_t rin = Family::kFrank; rin <= Family::kGrace; ++rin)
    family.died(rin, packDate(1990));
  struct EpochCase {
    std::string value;
    bool samLiving;
  };
  for (const EpochCase& c : std::vector<EpochCase>{{"0", true},
                                                   {"000000000000000", true},
                                                   {"86400", true},
                                                   {"", false},
                                                   {"abc", false},
                                                   {"-1", false},
                                                   {"+0", false},
                                                   {" 0", false},
                                                   {"0 ", false},
                                                   {"1e3", false},
                                                   {"0000000000000000", false}}) {
    Pages pages = runFamily(family.writer, {"-r", "1", "-P", "10"}, c.value);
    ASSERT_EQ(pages.run.status, 0) << c.value;
    EXPECT_EQ(pages.charts.find("Sam Child") == std::string::npos, c.samLiving)
        << "SOURCE_DATE_EPOCH=\"" << c.value << "\"";
  }
}

}  // namespace
