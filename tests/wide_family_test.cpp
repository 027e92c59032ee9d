// The chart engine over a family of more than 65,535 people, read from memory through
// the reader interface and charted whole in this process: everyone drawn in full once,
// every reference and continuation link leading to the drawing it names, the index
// holding everyone. And a family that fits a PAF database draws, through the reader
// in memory, the very charts the PAF reader draws of it.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "chart/chart.h"
#include "chart/index/name_index.h"
#include "chart/notes_pages.h"
#include "chart/run_context.h"
#include "chart/whereabouts.h"
#include "family/whole_family_order.h"
#include "format/paf_format.h"
#include "paf/paf_writer.h"
#include "support/e2e.h"
#include "support/in_process.h"
#include "support/memory_family.h"
#include "support/paf_fixture.h"

namespace {

using testsupport::MemoryFamily;
using testsupport::MemoryPerson;

constexpr const char* kWhereabouts = "where.txt";

// A whole-family run of the engine in the current folder, in the driver's order: the
// cascade from the start person, then every subject not yet placed with his cascade.
// Each chart's page goes to takePage; the index lines and the whereabouts are kept.
struct WholeFamilyRun {
  std::string console;
  std::string indexLines;
  std::string whereabouts;
  std::set<int32_t> continuationCharts;  // the charts made from the queue
  std::map<int32_t, int32_t> madeAs;     // chart number: how many charts were made before
  int32_t charts = 0;
};

using PageTaker = std::function<void(int32_t chart, const std::string& page)>;

WholeFamilyRun runWholeFamily(chart::RunContext& context, const family::FamilyRelations& relations,
                              uint32_t startRin, const PageTaker& takePage) {
  WholeFamilyRun run;
  run::RunOptions& options = context.options;
  options.filePrefix = "w";
  options.wholeFamily = 1;
  options.showNotes = 1;
  context.continuations.create(context.workFileWidth(), context.rinWidth());
  context.placements.create(context.family.highestRin(), context.workFileWidth());
  chart::openIndexWorkFile(context.indexFile);
  chart::openWhereabouts(context.whereabouts, kWhereabouts);
  testing::internal::CaptureStdout();
  auto make = [&](int32_t chartNumber, int16_t generation, uint32_t subject, uint32_t spouse) {
    context.state.currentChart = chartNumber;
    context.state.currentGeneration = generation;
    platform::OutFile page;
    EXPECT_TRUE(page.open("page.html", "w"));
    chart::buildChart(context, page, 4, subject, spouse);
    page.closeChecked();
    takePage(chartNumber, testsupport::readFile("page.html"));
    run.madeAs[chartNumber] = run.charts++;
  };
  int32_t taken = 0;
  auto makeQueued = [&] {
    workfiles::ContinuationEntry entry;
    while (context.continuations.read(entry, taken) != 0) {
      ++taken;
      run.continuationCharts.insert(entry.chartNumber);
      make(entry.chartNumber, entry.generation, context.continuations.rinOf(entry.subjectRin),
           context.continuations.rinOf(entry.spouseRin));
    }
  };
  context.state = {1, 0, 1};
  make(1, 1, startRin, 0);
  makeQueued();
  family::WholeFamilyOrder order(relations);
  auto isPlaced = [&context](uint32_t rin) {
    workfiles::RinPlacement placement;
    context.placements.read(placement, rin);
    return placement.placed != 0;
  };
  for (uint32_t subject; (subject = order.next(isPlaced)) != 0;) {
    make(options.nextChart++, 1, subject, 0);
    makeQueued();
  }
  run.console = testing::internal::GetCapturedStdout();
  chart::closeWhereabouts(context.whereabouts);
  chart::closeIndexWorkFile(context.indexFile);
  context.continuations.remove();
  context.placements.remove();
  chart::removeNotesWorkFile(context.notes);
  run.indexLines = testsupport::readFile(chart::kIndexWorkFile);
  run.whereabouts = testsupport::readFile(kWhereabouts);
  return run;
}

// --- a family of 70,335 people ---

// The wide family: 4,500 children in 45 sets of 100 siblings (RINs 1 to 4,500), then
// a full ancestry of 16 generations drawn up from the top (the oldest first, the
// youngest last, RIN 70,035), then a line of 300 fathers above one of the oldest.
// Notes, from note number 100,000 on, for every 250th person, two records each.
struct WideFamily {
  MemoryFamily family;
  uint32_t youngest = 0;
  std::set<uint32_t> noted;
};

constexpr int kAncestryGenerations = 16;
constexpr uint32_t kSiblingSets = 45, kSiblingsPerSet = 100, kLineOfFathers = 300;

MemoryPerson wideMember(const std::string& given, uint32_t number, char sex) {
  MemoryPerson person;
  person.givenNames = {given, "No" + std::to_string(number)};
  person.surname = number % 7 == 0 ? "Vandenberghe-Oosterhuizen" : "Berg";
  person.sex = sex;
  person.birthDate = std::to_string(1000 + number % 900);
  person.birthPlace = "Town " + std::to_string(number % 53) + ",County,Land";
  return person;
}

WideFamily makeWideFamily() {
  WideFamily wide;
  MemoryFamily& f = wide.family;
  std::vector<uint32_t> siblings;
  for (uint32_t i = 1; i <= kSiblingSets * kSiblingsPerSet; ++i) {
    siblings.push_back(f.addPerson(wideMember("Kid", i, i % 2 ? 'M' : 'F')));
  }
  // generations[g][k]: the k-th person of generation g (0 the youngest); the parents
  // of k are 2k (father) and 2k + 1 (mother) of generation g + 1.
  std::vector<std::vector<uint32_t>> generations(kAncestryGenerations);
  for (int g = kAncestryGenerations - 1; g >= 0; --g) {
    for (uint32_t k = 0; k < (1u << g); ++k) {
      uint32_t number = f.highestRin() + 1;
      generations[g].push_back(f.addPerson(wideMember("Anc", number, k % 2 ? 'F' : 'M')));
    }
  }
  for (int g = 0; g + 1 < kAncestryGenerations; ++g) {
    for (uint32_t k = 0; k < generations[g].size(); ++k) {
      uint32_t parents =
          f.addFamily(generations[g + 1][2 * k], generations[g + 1][2 * k + 1], "1700");
      f.addChild(parents, generations[g][k]);
      if (g == 8 && k < kSiblingSets) {
        for (uint32_t s = 0; s < kSiblingsPerSet; ++s) {
          f.addChild(parents, siblings[k * kSiblingsPerSet + s]);
        }
      }
    }
  }
  uint32_t line = generations[kAncestryGenerations - 1][0];
  for (uint32_t i = 0; i < kLineOfFathers; ++i) {
    uint32_t father = f.addPerson(wideMember("Father", i, 'M'));
    f.addChild(f.addFamily(father, 0), line);
    line = father;
  }
  wide.youngest = generations[0][0];
  uint32_t noteNumber = 100000;
  for (uint32_t rin = 250; rin <= f.highestRin(); rin += 250) {
    f.setNotes(rin, {"Note of " + std::to_string(rin) + ".", std::string(300, 'n')}, noteNumber);
    noteNumber += 2;
    wide.noted.insert(rin);
  }
  return wide;
}

struct Drawing {
  uint32_t rin = 0;
  int32_t chart = 0;
  int position = 0;
  bool full = false;
};

std::vector<Drawing> drawingsOf(const std::string& whereabouts) {
  std::vector<Drawing> drawings;
  std::istringstream lines(whereabouts);
  std::string kind;
  for (Drawing d; lines >> d.rin >> d.chart >> d.position >> kind;) {
    d.full = kind == "full";
    drawings.push_back(d);
  }
  return drawings;
}

// A link of a chart page: the chart and position it leads to, and its text.
struct PageLink {
  int32_t fromChart = 0;
  int32_t chart = 0;
  int position = 0;
  std::string text;
};

void collectLinks(int32_t fromChart, const std::string& page, std::vector<PageLink>& links) {
  const std::string start = "<A HREF = \"w_";
  for (size_t at = page.find(start); at != std::string::npos; at = page.find(start, at + 1)) {
    PageLink link;
    link.fromChart = fromChart;
    size_t hash = page.find(".html#p01n", at);
    size_t close = page.find("\">", at);
    size_t end = page.find("</A>", at);
    ASSERT_TRUE(hash != std::string::npos && close != std::string::npos &&
                end != std::string::npos);
    link.chart = std::stoi(page.substr(at + start.size(), hash - at - start.size()));
    link.position = std::stoi(page.substr(hash + 10, close - hash - 10));
    link.text = page.substr(close + 2, end - close - 2);
    links.push_back(std::move(link));
  }
}

// The RINs whose notes a page prints ("Note of RIN.").
void collectNotes(int32_t chart, const std::string& page,
                  std::map<uint32_t, std::set<int32_t>>& notesOn) {
  const std::string mark = "Note of ";
  for (size_t at = page.find(mark); at != std::string::npos; at = page.find(mark, at + 1)) {
    notesOn[static_cast<uint32_t>(std::stoul(page.substr(at + mark.size(), 10)))].insert(chart);
  }
}

TEST(WideFamily, EveryoneIsDrawnInFullOnceAndEveryLinkLeadsToItsDrawing) {
  WideFamily wide = makeWideFamily();
  MemoryFamily& f = wide.family;
  ASSERT_GT(f.highestRin(), 70000u);
  ASSERT_GT(wide.youngest, 65535u);
  testsupport::WorkingScratchDir dir;
  chart::RunContext context(f);
  ASSERT_EQ(context.rinWidth(), workfiles::RinWidth::k32);
  std::vector<PageLink> links;
  std::map<uint32_t, std::set<int32_t>> notesOn;
  WholeFamilyRun run = runWholeFamily(context, f.relations(), wide.youngest,
                                      [&](int32_t chart, const std::string& page) {
                                        collectLinks(chart, page, links);
                                        collectNotes(chart, page, notesOn);
                                      });

  // Every individual in full on exactly one chart, besides the subjects of the
  // charts that continue a line, drawn again at their head.
  std::vector<Drawing> drawings = drawingsOf(run.whereabouts);
  std::map<std::pair<int32_t, int>, Drawing> at;  // by chart and position
  std::vector<int> fullCount(f.highestRin() + 1, 0);
  std::map<uint32_t, std::set<int32_t>> fullOn;
  for (const Drawing& d : drawings) {
    EXPECT_TRUE(at.emplace(std::make_pair(d.chart, d.position), d).second)
        << "chart " << d.chart << " position " << d.position << " drawn twice";
    if (!d.full) continue;
    fullOn[d.rin].insert(d.chart);
    bool continuesLine = d.position == 1 && run.continuationCharts.count(d.chart) != 0;
    if (!continuesLine) ++fullCount[d.rin];
  }
  for (uint32_t rin = 1; rin <= f.highestRin(); ++rin) {
    ASSERT_EQ(fullCount[rin], 1) << "RIN " << rin;
  }

  // Every reference leads to the drawing of the same person on a chart made before,
  // where he was last placed (drawn in full, or a reference again, which leads on in
  // the same way, so that the way ends at his drawing in full); every continuation
  // to a chart of the queue headed by a person of the last generation of the chart
  // that links to it.
  int references = 0;
  std::map<int32_t, int> linksToContinuation;
  for (const PageLink& link : links) {
    auto target = at.find({link.chart, link.position});
    ASSERT_NE(target, at.end()) << link.fromChart << " -> " << link.chart;
    if (link.text.rfind("as no. ", 0) == 0) {
      ++references;
      EXPECT_LT(run.madeAs.at(link.chart), run.madeAs.at(link.fromChart));
      EXPECT_EQ(link.text, "as no. " + std::to_string(link.position) + " on chart no. " +
                               std::to_string(link.chart));
      bool referencedThere = false;
      for (int position = 2; position <= 15; ++position) {
        auto here = at.find({link.fromChart, position});
        referencedThere |=
            here != at.end() && !here->second.full && here->second.rin == target->second.rin;
      }
      EXPECT_TRUE(referencedThere) << "chart " << link.fromChart;
    } else {
      ASSERT_EQ(link.position, 1) << link.text;
      EXPECT_EQ(link.text.substr(link.text.size() - 3), " ->");
      EXPECT_EQ(run.continuationCharts.count(link.chart), 1u);
      bool inLastGeneration = false;
      for (int position = 8; position <= 15; ++position) {
        auto here = at.find({link.fromChart, position});
        inLastGeneration |= here != at.end() && here->second.rin == target->second.rin;
      }
      EXPECT_TRUE(inLastGeneration) << "chart " << link.fromChart << " -> " << link.chart;
      ++linksToContinuation[link.chart];
    }
  }
  EXPECT_GT(references, 0);
  EXPECT_EQ(linksToContinuation.size(), run.continuationCharts.size());
  for (const auto& [chart, count] : linksToContinuation) EXPECT_EQ(count, 1) << chart;

  // The index: one line for every drawing in full, naming its chart, position and RIN.
  std::istringstream lines(run.indexLines);
  std::set<uint32_t> indexed;
  size_t indexCount = 0;
  for (std::string line; std::getline(lines, line); ++indexCount) {
    std::vector<PageLink> one;
    collectLinks(0, line, one);
    ASSERT_EQ(one.size(), 1u) << line;
    // After the name's 32 columns: the RIN, right-aligned in the columns of the highest.
    size_t rinStart = line.find("</A>") + 4;
    uint32_t rin = static_cast<uint32_t>(std::stoul(line.substr(rinStart, 6)));
    EXPECT_EQ(line[rinStart], ' ');
    auto drawn = at.find({one[0].chart, one[0].position});
    ASSERT_NE(drawn, at.end()) << line;
    EXPECT_TRUE(drawn->second.full);
    EXPECT_EQ(drawn->second.rin, rin) << line;
    indexed.insert(rin);
  }
  size_t fullDrawings = 0;
  for (const Drawing& d : drawings) fullDrawings += d.full ? 1 : 0;
  EXPECT_EQ(indexCount, fullDrawings);
  EXPECT_EQ(indexed.size(), f.highestRin());

  // Notes with 32-bit numbers, printed wherever their person is drawn in full.
  for (uint32_t rin : wide.noted) EXPECT_EQ(notesOn[rin], fullOn[rin]) << "RIN " << rin;
  EXPECT_EQ(notesOn.size(), wide.noted.size());
  EXPECT_GT(run.continuationCharts.size(), 4681u);  // the ancestry's and the line's
}

// --- the same family through both readers ---

// One family written into a PAF database and held in memory alike: names, dates,
// places and notes as the PAF reader prints them from the pieces.
class TwinFamily {
 public:
  uint32_t add(const std::vector<std::string>& given, const std::string& surname, char sex,
               paf::PafDate born = {}, const std::string& place = "") {
    testsupport::Person person(joined(given), surname, sex);
    person.born(born, place);
    MemoryPerson held;
    held.givenNames = given;
    held.surname = surname;
    held.sex = sex;
    held.birthDate = format::formatDate(born);
    held.birthPlace = place;
    uint32_t rin = writer.addPerson(person);
    EXPECT_EQ(memory.addPerson(held), rin);
    return rin;
  }
  uint32_t marry(uint32_t husband, uint32_t wife, paf::PafDate date = {},
                 const std::string& place = "") {
    uint32_t number =
        writer.addMarriage(static_cast<uint16_t>(husband), static_cast<uint16_t>(wife), date,
                           testsupport::placeParts(place));
    EXPECT_EQ(memory.addFamily(husband, wife, format::formatDate(date), place), number);
    return number;
  }
  void child(uint32_t family, uint32_t rin) {
    writer.addChild(static_cast<uint16_t>(family), static_cast<uint16_t>(rin));
    memory.addChild(family, rin);
  }
  void notes(uint32_t rin, const std::vector<std::string>& lines) {
    writer.setNotes(static_cast<uint16_t>(rin), lines);
    memory.setNotes(rin, lines, writer.individual(static_cast<uint16_t>(rin)).firstNote);
  }

  paf::PafWriter writer;
  MemoryFamily memory;

 private:
  static std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
    return text;
  }
};

// Three generations above two cousins who married (their grandparents twice on one
// chart), a second marriage with a half-brother, an unmarried aunt with a title-less
// name, notes over two records, and a man nobody's chart reaches.
TwinFamily twinFamily() {
  TwinFamily t;
  uint32_t child = t.add({"Anna", "Maria"}, "Lund", 'F', paf::packDate(1990, 5, 17), "Lund,Skane");
  uint32_t father = t.add({"Erik"}, "Lund", 'M', paf::packDate(1960), "Malmö");
  uint32_t mother = t.add({"Karin"}, "Holm", 'F', paf::packDate(1962, 2, 0, 1));
  t.child(t.marry(father, mother, paf::packDate(1988, 6, 1), "Lund"), child);
  uint32_t grandfather = t.add({"Nils", "Olof", "Gustav"}, "Lund", 'M', paf::packDate(1930));
  uint32_t grandmother = t.add({"Brita"}, "Ek", 'F');
  uint32_t grandparents = t.marry(grandfather, grandmother, paf::packDate(1955));
  t.child(grandparents, father);
  uint32_t aunt = t.add({"Greta"}, "Lund", 'F', paf::packDate(1958));
  t.child(grandparents, aunt);
  uint32_t cousinFather = t.add({"Sven"}, "Lund", 'M', paf::packDate(1935));
  t.child(grandparents, cousinFather);
  // The mother's mother is a daughter of the same grandparents: cousins married.
  uint32_t otherGrandfather = t.add({"Per"}, "Holm", 'M');
  uint32_t otherGrandmother = t.add({"Ingrid"}, "Lund", 'F', paf::packDate(1936));
  t.child(grandparents, otherGrandmother);
  t.child(t.marry(otherGrandfather, otherGrandmother), mother);
  uint32_t secondWife = t.add({"Lena"}, "Berg", 'F');
  t.child(t.marry(father, secondWife, paf::packDate(1995)), t.add({"Olle"}, "Lund", 'M'));
  uint32_t line = grandfather;
  for (int i = 0; i < 6; ++i) {
    uint32_t up = t.add({"Anders " + std::to_string(i)}, "Lund", 'M', paf::packDate(1900 - 30 * i));
    uint32_t wife = t.add({"Maja"}, i % 2 ? "" : "Dahl", 'F');
    t.child(t.marry(up, wife), line);
    line = up;
  }
  t.add({"Ensam"}, "Ek", 'M');
  t.notes(child, {"Born in the spring.", std::string(400, 'a') + " end"});
  t.notes(line, {"The oldest of the line."});
  return t;
}

struct ChartedRun {
  WholeFamilyRun run;
  std::map<int32_t, std::string> pages;
};

ChartedRun chartOf(chart::RunContext& context, const family::FamilyRelations& relations) {
  ChartedRun charted;
  context.options.showRin = 1;
  charted.run = runWholeFamily(context, relations, 1, [&](int32_t chart, const std::string& page) {
    charted.pages[chart] = page;
  });
  return charted;
}

void expectSameCharts(const ChartedRun& memory, const ChartedRun& paf) {
  EXPECT_EQ(memory.run.console, paf.run.console);
  EXPECT_EQ(memory.run.indexLines, paf.run.indexLines);
  EXPECT_EQ(memory.run.whereabouts, paf.run.whereabouts);
  EXPECT_EQ(memory.run.continuationCharts, paf.run.continuationCharts);
  ASSERT_EQ(memory.pages.size(), paf.pages.size());
  for (const auto& [chart, page] : paf.pages) EXPECT_EQ(memory.pages.at(chart), page) << chart;
}

TEST(WideFamily, AFamilyThatFitsPafDrawsTheSameChartsThroughEitherReader) {
  // The second case: living people marked alike in both readers, masked by each.
  for (bool someLiving : {false, true}) {
    SCOPED_TRACE(someLiving ? "with living people" : "nobody living");
    TwinFamily twins = twinFamily();
    std::vector<bool> living;
    if (someLiving) {
      living.assign(twins.memory.highestRin() + 1, false);
      living[1] = living[3] = true;  // the child and her mother
    }
    ChartedRun fromPaf;
    {
      testsupport::OpenedDatabase db(twins.writer);
      family::PafFamilyReader reader;
      reader.setLiving(living);
      chart::RunContext context(reader);
      fromPaf = chartOf(context, family::readFamilyRelations(reader.highestRin()));
    }
    testsupport::WorkingScratchDir dir;
    twins.memory.setLiving(living);
    chart::RunContext context(twins.memory);
    EXPECT_EQ(context.rinWidth(), workfiles::RinWidth::k16);
    ChartedRun fromMemory = chartOf(context, twins.memory.relations());
    EXPECT_GT(fromPaf.pages.size(), 3u);
    EXPECT_EQ(fromPaf.run.indexLines.find("Lund Anna Maria") != std::string::npos, !someLiving);
    expectSameCharts(fromMemory, fromPaf);
  }
}

}  // namespace
