// The chart template and grid: the rows the picture is made of, the overlay of texts
// onto rows, and the rows as they are written into a page.
#include <gtest/gtest.h>

#include <string>

#include "chart/chart_page.h"
#include "chart/run_context.h"
#include "platform/files/files.h"
#include "support/e2e.h"
#include "support/in_process.h"

namespace {

using chart::chartTemplate;

// The 108 rows of a chart with no position filled, as written into a page.
const char* const kEmptyChart =
    "<A NAME=\"p01n08\"></A>\n"
    "              ______\n"
    "              |      b.\n"
    "              |      bp.\n"
    "              |      m.\n"
    "              |      mp.\n"
    "              |      d.\n"
    "              |      dp.\n"
    "<A NAME=\"p01n04\"></A>              |\n"
    "        ______\n"
    "        |      b.\n"
    "        |      bp.\n"
    "        |      m.\n"
    "        |      mp.\n"
    "        |      d.\n"
    "        |      dp.\n"
    "<A NAME=\"p01n09\"></A>        |     |\n"
    "        |     |_____\n"
    "        |            b.\n"
    "        |            bp.\n"
    "        |            d.\n"
    "        |            dp.\n"
    "<A NAME=\"p01n02\"></A>        |\n"
    "  ______\n"
    "  |      b.\n"
    "  |      bp.\n"
    "  |      m.\n"
    "  |      mp.\n"
    "  |      d.\n"
    "  |      dp.\n"
    "<A NAME=\"p01n10\"></A>  |     |\n"
    "  |     |     ______\n"
    "  |     |     |      b.\n"
    "  |     |     |      bp.\n"
    "  |     |     |      m.\n"
    "  |     |     |      mp.\n"
    "  |     |     |      d.\n"
    "  |     |     |      dp.\n"
    "<A NAME=\"p01n05\"></A>  |     |     |\n"
    "  |     |_____\n"
    "  |            b.\n"
    "  |            bp.\n"
    "  |            d.\n"
    "  |            dp.\n"
    "<A NAME=\"p01n11\"></A>  |           |\n"
    "  |           |_____\n"
    "  |                  b.\n"
    "  |                  bp.\n"
    "  |                  d.\n"
    "  |                  dp.\n"
    "<A NAME=\"p01n01\"></A>  |\n"
    " \n"
    "   b.\n"
    "   bp.\n"
    "   m.\n"
    "   mp.\n"
    "   d.\n"
    "   dp.\n"
    "  |\n"
    "  |Spouse:\n"
    "<A NAME=\"p01n12\"></A>  |\n"
    "  |           ______\n"
    "  |           |      b.\n"
    "  |           |      bp.\n"
    "  |           |      m.\n"
    "  |           |      mp.\n"
    "  |           |      d.\n"
    "  |           |      dp.\n"
    "<A NAME=\"p01n06\"></A>  |           |\n"
    "  |     ______\n"
    "  |     |      b.\n"
    "  |     |      bp.\n"
    "  |     |      m.\n"
    "  |     |      mp.\n"
    "  |     |      d.\n"
    "  |     |      dp.\n"
    "<A NAME=\"p01n13\"></A>  |     |     |\n"
    "  |     |     |_____\n"
    "  |     |            b.\n"
    "  |     |            bp.\n"
    "  |     |            d.\n"
    "  |     |            dp.\n"
    "<A NAME=\"p01n03\"></A>  |     |\n"
    "  |_____\n"
    "         b.\n"
    "         bp.\n"
    "         d.\n"
    "         dp.\n"
    "<A NAME=\"p01n14\"></A>        |\n"
    "        |     ______\n"
    "        |     |      b.\n"
    "        |     |      bp.\n"
    "        |     |      m.\n"
    "        |     |      mp.\n"
    "        |     |      d.\n"
    "        |     |      dp.\n"
    "<A NAME=\"p01n07\"></A>        |     |\n"
    "        |_____\n"
    "               b.\n"
    "               bp.\n"
    "               d.\n"
    "               dp.\n"
    "<A NAME=\"p01n15\"></A>              |\n"
    "              |_____\n"
    "                     b.\n"
    "                     bp.\n"
    "                     d.\n"
    "                     dp.\n";

std::string blanks(size_t n) {
  return std::string(n, ' ');
}

TEST(ChartTemplate, RowsSpelledOutComeOutExactly) {
  const chart::ChartTemplate& rows = chartTemplate();
  EXPECT_EQ(rows[0], "<A NAME=\"p01n08\"></A>" + blanks(46));
  EXPECT_EQ(rows[8], "<A NAME=\"p01n04\"></A>" + blanks(14) + "|" + blanks(31));
  EXPECT_EQ(rows[17], blanks(8) + "|" + blanks(5) + "|_____" + blanks(49));
  EXPECT_EQ(rows[50], "<A NAME=\"p01n01\"></A>  |" + blanks(43));
  EXPECT_EQ(rows[51], blanks(69));
  EXPECT_EQ(rows[59], "  |Spouse:" + blanks(59));
  EXPECT_EQ(rows[52], "   b." + blanks(64));
  EXPECT_EQ(rows[106], blanks(21) + "d." + blanks(46));
}

TEST(ChartTemplate, EveryPositionHasOneAnchorRowAndRowsHaveTheirWidth) {
  const chart::ChartTemplate& rows = chartTemplate();
  int anchors = 0;
  for (int row = 0; row < chart::kChartRows; ++row) {
    bool isAnchorRow = rows[row].rfind("<A NAME=", 0) == 0;
    anchors += isAnchorRow ? 1 : 0;
    EXPECT_EQ(rows[row].size(), isAnchorRow ? 67u : 69u) << "row " << row;
  }
  EXPECT_EQ(anchors, 15);
  for (int p = 1; p <= 15; ++p) {
    char anchor[32];
    std::snprintf(anchor, sizeof anchor, "<A NAME=\"p01n%2.2d\"></A>", p);
    EXPECT_EQ(rows[chart::blockOrigins[p - 1].row - 1].substr(0, 21), anchor);
  }
}

TEST(ChartTemplate, EmptyChartIsWrittenTrimmed) {
  testsupport::WorkingScratchDir dir;
  chart::RunContext context;
  chart::loadTemplate(context);
  platform::OutFile page;
  ASSERT_TRUE(page.open("page.html", "w"));
  chart::writeGrid(context, page);
  page.closeChecked();
  EXPECT_EQ(dir.read("page.html"), kEmptyChart);
}

TEST(ChartGrid, OverlayReplacesCharactersOrEndsTheRow) {
  struct Case {
    std::string row;
    int column;
    std::string text;
    size_t maxLength;
    std::string expected;
  } cases[] = {
      {"abcdefgh", 2, "XY", chart::kNoLimit, "abXYefgh"},
      {"abcdefgh", 6, "XYZ", chart::kNoLimit, "abcdefXYZ"},   // past the end: ends the row
      {"abcdefgh", 6, "XY", chart::kNoLimit, "abcdefXY"},     // up to the end exactly
      {"abcdefgh", 8, "XY", chart::kNoLimit, "abcdefghXY"},   // at the terminator
      {"abcdefgh", 9, "XY", chart::kNoLimit, "abcdefgh"},     // after it: never shown
      {"abcdefgh", 1, "WXYZ", 2, "aWXdefgh"},                 // cut to the maximum
      {"abcdefgh", 1, "&amp;", chart::kNoLimit, "a&amp;gh"},  // escaped length
      {"a\xC3\xBC"
       "cdefgh",
       3, "X", chart::kNoLimit,
       "a\xC3\xBC"
       "cXefgh"},  // ü is one column
      {"abcdefgh", 2, "\xC3\xBC\xC3\xBC", chart::kNoLimit,
       "ab\xC3\xBC\xC3\xBC"
       "efgh"},
  };
  chart::RunContext context;
  for (const Case& c : cases) {
    context.drawing.grid[3] = c.row;
    chart::overlayText(context, 3, static_cast<int16_t>(c.column), c.text, c.maxLength);
    EXPECT_EQ(context.drawing.grid[3], c.expected) << c.row << " at " << c.column << ": " << c.text;
  }
}

TEST(ChartGrid, ChartTextsAreCutOnStoredBytesThenEscapedAndConverted) {
  struct Case {
    std::string stored;
    std::string shown;
    size_t columns;  // taken in the row
  } cases[] = {
      {std::string(35, 'a') + "&b", std::string(35, 'a') + "&amp;", 40},
      {std::string(36, 'a') + "&", std::string(36, 'a'), 36},
      {"M\x81ller <x>", "M\xC3\xBCller &lt;x&gt;", 16},
      {std::string(35, 'a') + "\xFF", std::string(35, 'a') + "\xC2\xA0", 36},
  };
  chart::RunContext context;
  for (const Case& c : cases) {
    chart::loadTemplate(context);
    chart::overlayChartText(context, 51, 2, c.stored);
    EXPECT_EQ(context.drawing.grid[51], "  " + c.shown + blanks(67 - c.columns)) << c.stored;
  }
}

}  // namespace
