// The texts of a chart, made in this process: names cut to 36 and the links over
// them, the RIN suffix, reference links, the marriage shown with the partner, the
// progress and index lines with escaping and code page conversion, and damaged data;
// in a UTF-8 database the same by the columns the letters take on screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "chart/chart.h"
#include "chart/chart_page.h"
#include "chart/index/name_index.h"
#include "chart/markup/trim.h"
#include "chart/notes_pages.h"
#include "chart/run_context.h"
#include "support/in_process.h"
#include "support/paf_fixture.h"
#include "workfiles/continuations.h"
#include "workfiles/placements.h"

namespace {

using testsupport::Person;

// One chart made the way a run makes it, in a scratch folder.
class ChartRun {
 public:
  explicit ChartRun(const paf::PafWriter& w, int16_t showRin = 0) : db_(w) {
    context_.options.showRin = showRin;
    context_.state = {1, 0, 1};
    context_.continuations.create();
    context_.placements.create(paf::rin_max);
    chart::openIndexWorkFile(context_.indexFile);
  }
  ~ChartRun() { chart::closeIndexWorkFile(context_.indexFile); }

  chart::RunContext& context() { return context_; }

  // Makes the chart; the result is what it printed on standard output.
  std::string build(uint16_t subject, uint16_t spouse = 0) {
    platform::OutFile page;
    EXPECT_TRUE(page.open("page.html", "w"));
    testing::internal::CaptureStdout();
    chart::buildChart(context_, page, 4, subject, spouse);
    page.closeChecked();
    return testing::internal::GetCapturedStdout();
  }
  std::string row(int number) const {
    std::string text = context_.drawing.grid[number];
    chart::trimTrailingBlanks(text);
    return text;
  }
  std::string indexLines() {
    chart::closeIndexWorkFile(context_.indexFile);
    return db_.dir().read(chart::kIndexWorkFile);
  }
  // The file as a fatal error would leave it.
  std::string placementFile() {
    context_.placements.writeOut();
    return db_.dir().read(workfiles::kPlacementFile);
  }

 private:
  testsupport::OpenedDatabase db_;
  chart::RunContext context_;
};

uint16_t addParents(paf::PafWriter& w, uint16_t child, uint16_t father, uint16_t mother) {
  uint16_t marriage = w.addMarriage(father, mother);
  w.addChild(marriage, child);
  return marriage;
}

// Subject 1, his father 2, grandfather 3 and great-grandfather 4 (position 8), whose
// father 5 makes him go on to chart 2.
paf::PafWriter fatherLine(const Person& greatGrandfather) {
  paf::PafWriter w;
  uint16_t s = w.addPerson(Person("Alexandrinaa Maximilianaa", "Rosenkranzberg", 'M'));
  uint16_t f = w.addPerson(Person("Fred", "Line", 'M'));
  uint16_t g = w.addPerson(Person("Greg", "Line", 'M'));
  uint16_t gg = w.addPerson(greatGrandfather);
  uint16_t ggg = w.addPerson(Person("Old", "Line", 'M'));
  addParents(w, s, f, 0);
  addParents(w, f, g, 0);
  addParents(w, g, gg, 0);
  addParents(w, gg, ggg, 0);
  return w;
}

TEST(ChartTexts, LongNameIsCutTo36AndTheLinkCarriesItWhole) {
  ChartRun run(fatherLine(Person("Alexandrinaa Maximilianaa", "Rosenkranzberg", 'M')));
  run.build(1);
  EXPECT_EQ(run.row(51), "  Alexandrinaa Maximilianaa Rosenkranz");
  EXPECT_EQ(run.row(1),
            "              ______<A HREF = \"ped_002.html#p01n01\">Alexandrinaa Maximilianaa "
            "Rosenkranzberg -></A>");
}

TEST(ChartTexts, RinSuffixOnNamesButNotInLinksOrIndex) {
  paf::PafWriter w = fatherLine(Person("Gus", "Line", 'M'));
  uint16_t wife = w.addPerson(Person("Wilma", "Wed"));
  w.addMarriage(1, wife);
  ChartRun run(w, 1);
  run.build(1, wife);
  EXPECT_EQ(run.row(51), "  Alexandrinaa Maximilianaa Rosenkranz");  // suffix cut off
  EXPECT_EQ(run.row(59), "  |Spouse: Wilma Wed-6");
  EXPECT_EQ(run.row(23), "  ______Fred Line-2");
  EXPECT_EQ(run.row(1), "              ______<A HREF = \"ped_002.html#p01n01\">Gus Line -></A>");
  std::string index = run.indexLines();
  EXPECT_NE(index.find(">Line Fred                       </A>     2 "), std::string::npos);
}

// A man (position 2) with four marriages: to Ann, to nobody, to the subject's mother
// Beth, and to Cora; each has its own date.
struct ManyMarriages {
  paf::PafWriter w;
  uint16_t man, ann, beth, cora;
  ManyMarriages() {
    w.addPerson(Person("Sam", "Son", 'M'));
    man = w.addPerson(Person("Max", "Many", 'M'));
    ann = w.addPerson(Person("Ann", "A"));
    beth = w.addPerson(Person("Beth", "B"));
    cora = w.addPerson(Person("Cora", "C"));
    w.addMarriage(man, ann, paf::packDate(1901));
    w.addMarriage(man, 0, paf::packDate(1902), testsupport::placeParts("Nowhere"));
    w.addMarriage(man, beth, paf::packDate(1903), testsupport::placeParts("Bath,,,England"));
    w.addMarriage(man, cora, paf::packDate(1904));
  }
};

TEST(ChartTexts, MarriageShownIsTheOneWithThePartner) {
  struct Case {
    uint16_t mother;  // of the subject, with the man as father
    std::string marriageRow, placeRow;
  } cases[] = {
      {4, "  |      m.   1903", "  |      mp.  Bath,,,England"},
      {5, "  |      m.   1904", "  |      mp."},
      {0, "  |      m.   1902", "  |      mp.  Nowhere"},  // no partner: no recorded spouse
  };
  for (const Case& c : cases) {
    ManyMarriages family;
    uint16_t parents = c.mother == 0 ? family.w.addMarriage(family.man, 0)
                                     : family.w.addMarriage(family.man, c.mother);
    family.w.addChild(parents, 1);
    ChartRun run(family.w);
    run.build(1);
    EXPECT_EQ(run.row(26), c.marriageRow) << c.mother;
    EXPECT_EQ(run.row(27), c.placeRow) << c.mother;
  }
}

TEST(ChartTexts, PartnerInNoMarriageLeavesTheMarriageLinesEmpty) {
  ManyMarriages family;
  uint16_t stranger = family.w.addPerson(Person("Stranger", "X"));
  family.w.addMarriage(1, family.ann, paf::packDate(1950));
  ChartRun run(family.w);
  run.build(1, stranger);
  EXPECT_EQ(run.row(54), "   m.");
  EXPECT_EQ(run.row(55), "   mp.");
  EXPECT_EQ(run.row(59), "  |Spouse: Stranger X");
}

TEST(ChartTexts, MarriageChainThatComesBackEnds) {
  ManyMarriages family;
  family.w.marriage(4).husbandNextMarriage = 2;  // Cora's marriage leads back
  uint16_t stranger = family.w.addPerson(Person("Stranger", "X"));
  family.w.addChild(family.w.addMarriage(family.man, stranger), 1);
  family.w.individual(family.man).firstMarriage = 2;
  family.w.marriage(2).wife = 9;  // no longer the marriage without a spouse
  ChartRun run(family.w);
  run.build(1);
  EXPECT_EQ(run.row(26), "  |      m.");
  EXPECT_EQ(run.row(23), "  ______Max Many");
}

TEST(ChartTexts, ProgressAndIndexLinesAreConvertedOnlyThePageTextEscaped) {
  paf::PafWriter w;
  uint16_t s =
      w.addPerson(Person("Ann & Bea", "M\x81ller <x>", 'M').born(paf::packDate(1900, 1, 2)));
  ChartRun run(w);
  std::string out = run.build(s);
  EXPECT_EQ(out, "Chart 001 Position 01             Ann & Bea M\xC3\xBCller <x>\r");
  EXPECT_EQ(run.row(51), "  Ann &amp; Bea M\xC3\xBCller &lt;x&gt;");
  EXPECT_EQ(run.row(52), "   b.    2 Jan 1900");
  EXPECT_EQ(run.indexLines(),
            "<A HREF = \"ped_001.html#p01n01\">M\xC3\xBCller &lt;x&gt; Ann &amp; Bea            "
            "</A>     1     2 Jan 1900               \n");
}

paf::PafWriter utf8Writer() {
  paf::PafWriter w;
  w.setTextForm(paf::TextForm::kUtf8);
  return w;
}

TEST(ChartTexts, Utf8CutsLeaveOutAWideLetterThatWouldPassTheField) {
  paf::PafWriter w = utf8Writer();
  uint16_t s = w.addPerson(
      Person("Abcdef \u4E00\u4E8C\u4E09\u56DB\u4E94", "\u516D\u4E03\u516B\u4E5D\u5341", 'M')
          .withTitle("\u7532\u4E59\u4E19\u4E01\u620A"));
  ChartRun run(w);
  std::string out = run.build(s);
  // 29 columns before the title's letters of two: 35 of 36, 31 of 32 (padded), 32 of 32.
  EXPECT_EQ(run.row(51),
            "  Abcdef \u4E00\u4E8C\u4E09\u56DB\u4E94 \u516D\u4E03\u516B\u4E5D\u5341 "
            "\u7532\u4E59\u4E19");
  EXPECT_EQ(out,
            "Chart 001 Position 01  Abcdef \u4E00\u4E8C\u4E09\u56DB\u4E94 "
            "\u516D\u4E03\u516B\u4E5D\u5341 \u7532\r");
  EXPECT_EQ(
      run.indexLines().rfind("<A HREF = \"ped_001.html#p01n01\">\u516D\u4E03\u516B\u4E5D"
                             "\u5341 Abcdef \u4E00\u4E8C\u4E09\u56DB\u4E94  \u7532</A>     1 ",
                             0),
      0u);
}

TEST(ChartTexts, Utf8OverlayCountsColumnsAndKeepsMarksWithTheirLetters) {
  testsupport::OpenedDatabase db(utf8Writer());
  chart::RunContext context;
  std::string& row = context.drawing.grid[0];
  row = "0123456789";
  struct Step {
    int16_t column;
    std::string text;
    size_t maxLength;
    std::string row;
  } steps[] = {
      {2, "\u00E9\u4E2Dx", chart::kNoLimit, "01\u00E9\u4E2Dx6789"},
      {4, "Y", chart::kNoLimit, "01\u00E9 Yx6789"},  // in the second column of the wide letter
      {1, "e\u0301", chart::kNoLimit, "0e\u0301\u00E9 Yx6789"},
      {2, "Z", chart::kNoLimit, "0e\u0301Z Yx6789"},  // the mark stays with its e
      {10, "!", chart::kNoLimit, "0e\u0301Z Yx6789!"},
      {12, "?", chart::kNoLimit, "0e\u0301Z Yx6789!"},  // after the row's end: never shown
      {8, "\u4E2D\u6587", 3, "0e\u0301Z Yx67\u4E2D!"},
      {9, "ab", chart::kNoLimit, "0e\u0301Z Yx67 ab"},
  };
  for (const Step& step : steps) {
    chart::overlayText(context, 0, step.column, step.text, step.maxLength);
    EXPECT_EQ(row, step.row) << step.column << " " << step.text;
  }
}

TEST(ChartTexts, ParentAboveRinMaxIsDrawnAndPlacedUnderHisRin) {
  paf::PafWriter w;
  uint16_t s = w.addPerson(Person("Sam", "Son", 'M'));
  addParents(w, s, 40000, 0);
  ChartRun run(w, 1);
  std::string out = run.build(s);
  // The RIN prints as the unsigned number it is, in the index line too.
  EXPECT_EQ(run.row(23), "  ______?\?\?\?-40000");
  EXPECT_NE(out.find("Chart 001 Position 02                       ?\?\?\?-40000\r"),
            std::string::npos);
  EXPECT_NE(run.indexLines().find("</A> 40000 "), std::string::npos);
  std::string slots = run.placementFile();
  ASSERT_EQ(slots.size(), 4u * 40001);
  EXPECT_EQ(slots.substr(4 * 40000), std::string("\x01\x00\x01\x01", 4));
}

TEST(ChartTexts, SubjectZeroIsTheEmptyRecordInSlotZero) {
  paf::PafWriter w = fatherLine(Person("Gus", "Line", 'M'));
  ChartRun run(w);
  run.build(0);
  EXPECT_EQ(run.row(51), "  ?\?\?\?");
  EXPECT_EQ(run.row(23), "  ______");
  EXPECT_EQ(run.placementFile().substr(0, 4), std::string("\x01\x00\x00\x01", 4));
  EXPECT_EQ(run.indexLines(),
            "<A HREF = \"ped_001.html#p01n01\">?\?\?\?                            </A>     0 "
            "                             \n");
}

TEST(ChartTexts, ContinuationQueuedWithThePartnerAndTheNextNumber) {
  paf::PafWriter w = fatherLine(Person("Gus", "Line", 'M'));
  uint16_t wife = w.addPerson(Person("Gwen", "Line"));
  w.individual(3).parentsMarriage = w.addMarriage(4, wife);
  ChartRun run(w);
  run.build(1);
  workfiles::ContinuationEntry entry;
  ASSERT_EQ(run.context().continuations.read(entry, 0), 1);
  EXPECT_EQ(entry.subjectRin, 4);
  EXPECT_EQ(entry.spouseRin, wife);
  EXPECT_EQ(entry.chartNumber, 2);
  EXPECT_EQ(entry.parentPosition, 8);
  EXPECT_EQ(entry.parentChart, 1);
  EXPECT_EQ(entry.generation, 5);
  EXPECT_EQ(run.context().continuations.read(entry, 1), 0);
  EXPECT_EQ(run.context().options.nextChart, 3);
  EXPECT_EQ(run.context().state.chartsMade, 1);
}

TEST(ChartTexts, LastGenerationReferenceGetsNoLinkAndNoContinuation) {
  paf::PafWriter w = fatherLine(Person("Gus", "Line", 'M'));
  ChartRun run(w);
  workfiles::RinPlacement earlier;
  earlier.chartNumber = 7;
  earlier.positionIndex = 0;
  earlier.placed = 1;
  run.context().placements.write(earlier, 4);
  run.context().state.currentChart = 9;
  run.build(1);
  EXPECT_EQ(run.row(1), "              ______Gus Line");
  EXPECT_EQ(run.row(3), "              |      bp.  This person is the same person");
  EXPECT_EQ(run.row(4),
            "              |      m.   <A HREF = \"ped_007.html#p01n01\">as no. 1 on chart no. "
            "7</A>");
  workfiles::ContinuationEntry entry;
  EXPECT_EQ(run.context().continuations.read(entry, 0), 0);
  EXPECT_EQ(run.context().options.nextChart, 2);
  EXPECT_EQ(run.indexLines().find("Line Gus"), std::string::npos);
  EXPECT_EQ(run.placementFile().substr(16, 4), std::string("\x09\x00\x07\x01", 4));
}

TEST(ChartTexts, NotesWorkFileThatCannotBeCreatedEndsTheRun) {
  paf::PafWriter w = fatherLine(Person("Gus", "Line", 'M'));
  ChartRun run(w);
  std::filesystem::create_directory(chart::kNotesWorkFile);
  platform::OutFile page;
  ASSERT_TRUE(page.open("page.html", "w"));
  testsupport::EndedRun ended =
      testsupport::expectEndedRun([&] { chart::buildChart(run.context(), page, 4, 1, 0); });
  EXPECT_TRUE(ended.ended);
  EXPECT_EQ(ended.err, "Unable to open temporary note file. Aborting\n");
  EXPECT_EQ(ended.out, "");
}

}  // namespace
