// Notes pages in a run: they follow the chart's form feed on the chart's page, one
// form feed after each notes page, and nothing but the chart's own form feed when
// notes are off or nobody on the chart has notes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "paf/paf_writer.h"
#include "support/e2e.h"
#include "support/paf_fixture.h"

namespace {

using testsupport::Person;
using testsupport::ScratchDir;

struct ChartPage {
  std::string text;
  long formFeeds = 0;
};

// Runs pedchart for RIN 1 of the database and returns the first chart's page.
ChartPage runFirstChart(const paf::PafWriter& writer, const std::vector<std::string>& args) {
  ScratchDir dir;
  dir.writeSimpleFrames();
  testsupport::writeDatabase(writer, dir);
  auto result = testsupport::runPedchart(dir.path(), args);
  EXPECT_EQ(result.status, 0) << result.err;
  ChartPage page;
  page.text = dir.read("ped_001.html");
  page.formFeeds = std::count(page.text.begin(), page.text.end(), '\f');
  return page;
}

std::string pageHeading(int page) {
  return "                                  Page " + std::to_string(page) +
         " of notes for chart no. 1\n\n";
}

paf::PafWriter personWithNoteLines(int lines) {
  paf::PafWriter writer;
  uint16_t rin = writer.addPerson(Person("John", "Smith", 'M'));
  std::vector<std::string> noteLines;
  for (int i = 1; i <= lines; ++i) noteLines.push_back("note line " + std::to_string(i));
  writer.setNotes(rin, noteLines);
  return writer;
}

TEST(NotesInARun, ThreeNotesPagesFollowTheChartWithFourFormFeedsInAll) {
  // The block is an empty line, the heading line, 110 note lines and the indent of
  // the line after them: 113 lines make three pages of 54, 54 and 5.
  ChartPage page = runFirstChart(personWithNoteLines(110), {"-r", "1", "-n", "1"});
  EXPECT_EQ(page.formFeeds, 4);
  size_t chartEnd = page.text.find('\f');
  ASSERT_NE(chartEnd, std::string::npos);
  EXPECT_EQ(page.text.compare(chartEnd + 1, pageHeading(1).size() + 16,
                              pageHeading(1) + "\nJohn Smith [1]\n"),
            0);
  EXPECT_NE(page.text.find("  note line 52\n\f" + pageHeading(2) + "  note line 53\n"),
            std::string::npos);
  EXPECT_NE(page.text.find("  note line 106\n\f" + pageHeading(3) + "  note line 107\n"),
            std::string::npos);
  EXPECT_NE(page.text.find("  note line 110\n \n\f</pre>\n"), std::string::npos);
  EXPECT_EQ(page.text.find("Page 4 of notes"), std::string::npos);
}

TEST(NotesInARun, OnlyTheChartsFormFeedWithoutNotes) {
  paf::PafWriter plain;
  plain.addPerson(Person("John", "Smith", 'M'));
  for (const ChartPage& page : {runFirstChart(plain, {"-r", "1", "-n", "1"}),
                                runFirstChart(personWithNoteLines(3), {"-r", "1"})}) {
    EXPECT_EQ(page.formFeeds, 1);
    EXPECT_EQ(page.text.find("of notes for chart"), std::string::npos);
    EXPECT_EQ(page.text.substr(page.text.size() - 9), "\n\f</pre>\n");
  }
}

// With -N, note records that another person's notes printed first are not printed
// again: a chain shared by everyone is printed once, and the others' notes say whose
// they go on as; a database whose people have chains of their own gives the same
// pages as without it.
TEST(NotesInARun, WithNotesOnceASharedChainIsPrintedOnce) {
  paf::PafWriter shared;
  uint16_t father = shared.addPerson(Person("Adam", "Smith", 'M'));
  uint16_t mother = shared.addPerson(Person("Eve", "Smith", 'F'));
  uint16_t child = shared.addPerson(Person("Abel", "Smith", 'M'));
  shared.addChild(shared.addMarriage(father, mother), child);
  std::vector<std::string> lines;
  for (int i = 1; i <= 8; ++i) lines.push_back("shared line " + std::to_string(i));
  shared.setNotes(child, lines);
  shared.individual(father).firstNote = shared.individual(child).firstNote;
  shared.individual(mother).firstNote = shared.individual(child).firstNote;

  auto count = [](const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  };
  ChartPage plain = runFirstChart(shared, {"-r", "3", "-n", "1"});
  ChartPage once = runFirstChart(shared, {"-r", "3", "-n", "1", "-N", "1"});
  EXPECT_EQ(count(plain.text, "shared line 8"), 3u);
  EXPECT_EQ(count(once.text, "shared line 8"), 1u);
  EXPECT_EQ(count(once.text, "  (The notes go on as those of Abel Smith.)\n"), 2u);

  paf::PafWriter own = testsupport::twoChartFamily(5);
  EXPECT_EQ(runFirstChart(own, {"-r", "1", "-n", "1", "-N", "1"}).text,
            runFirstChart(own, {"-r", "1", "-n", "1"}).text);
}

}  // namespace
