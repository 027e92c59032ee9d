// The index page: the order of index lines (name field onwards case-blind, then the
// whole line), duplicates dropped, prefixes of one and ten characters, chart numbers
// of three and four digits, and the page framed by its header and tail.
#include "chart/index/index_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "fsort/fsort.h"
#include "run/run_options.h"
#include "support/in_process.h"

namespace {

using testsupport::expectEndedRun;
using testsupport::WorkingScratchDir;

std::string indexLine(const std::string& prefix, int chart, int position, const char* name, int rin,
                      const char* birth = "", const char* death = "") {
  char line[256];
  std::snprintf(line, sizeof line,
                "<A HREF = \"%s_%3.3d.html#p%2.2dn%2.2d\">%-32.32s</A> %5d %14s %14s",
                prefix.c_str(), chart, 1, position, name, rin, birth, death);
  return line;
}

class IndexPage : public testing::Test {
 protected:
  void SetUp() override {
    fsort::resetSortModule();
    dir.write("ndx_hdr.txt", "<index>\r\n");
    dir.write("ndx_tail.txt", "</index>\n");
  }
  void TearDown() override { fsort::resetSortModule(); }

  // Writes the lines as index.$$$ in the given order, builds the page and gives the
  // lines between its header and tail.
  std::vector<std::string> indexOrder(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    dir.write("index.$$$", text);
    auto run = expectEndedRun([this] { chart::buildIndexPage(options); });
    EXPECT_FALSE(run.ended) << run.err;
    EXPECT_EQ(run.out, "Sorting index file\n");
    std::string page = dir.read(options.filePrefix + "_ndx.html");
    EXPECT_EQ(page.substr(0, 8), "<index>\n");
    EXPECT_EQ(page.substr(page.size() - 9), "</index>\n");
    std::vector<std::string> sorted;
    std::string body = page.substr(8, page.size() - 8 - 9);
    for (size_t start = 0, end; start < body.size(); start = end + 1) {
      end = body.find('\n', start);
      sorted.push_back(body.substr(start, end - start));
    }
    EXPECT_FALSE(dir.exists("index.$$$"));
    EXPECT_FALSE(dir.exists("temp2.$$$"));
    return sorted;
  }

  // The lines in the order given must come out so from any input order.
  void expectOrder(const std::vector<std::string>& ordered) {
    std::vector<std::string> shuffled = ordered;
    std::reverse(shuffled.begin(), shuffled.end());
    std::mt19937 random(3);
    for (int round = 0; round < 3; ++round) {
      EXPECT_EQ(indexOrder(shuffled), ordered);
      std::shuffle(shuffled.begin(), shuffled.end(), random);
    }
  }

  WorkingScratchDir dir;
  run::RunOptions options;
};

TEST_F(IndexPage, OrderedByNameThenRinDatesAndLink) {
  const std::string p = "ped";
  expectOrder({
      indexLine(p, 4, 9, "Smith", 30),
      indexLine(p, 2, 3, "Smith, Adam", 12),
      indexLine(p, 1, 4, "SMITH, John", 7, "1 JAN 1900"),
      indexLine(p, 3, 5, "Smith, john", 7, "2 JAN 1900"),
      indexLine(p, 2, 8, "Smith, John", 9),
      indexLine(p, 5, 1, "Smith, John", 9),
      indexLine(p, 1, 2, "Smithson, Al", 3),
      indexLine(p, 1, 3, "Smythe, Bo", 2),
      indexLine(p, 6, 15, "Zimmermann, Aloysius Bartholomew", 40),
      indexLine(p, 6, 14, "Zimmermann, Aloysius Bartholomew Jr", 41),
  });
}

// Equal names and numbers: the subject of a continuation chart, on the parent chart
// and on his own; the lower chart number first.
TEST_F(IndexPage, SamePersonOnTwoChartsLowerChartFirst) {
  expectOrder({indexLine("ped", 7, 12, "Brown, Ann", 5), indexLine("ped", 31, 1, "Brown, Ann", 5)});
}

TEST_F(IndexPage, LinesEqualByteForByteComeOutOnce) {
  std::string a = indexLine("ped", 1, 1, "Adams, Al", 1);
  std::string b = indexLine("ped", 1, 2, "Baker, Bea", 2);
  EXPECT_EQ(indexOrder({b, a, b, b, a, b}), (std::vector<std::string>{a, b}));
  // Equal but for letter case: both stay.
  std::string bUpper = indexLine("ped", 1, 2, "BAKER, Bea", 2);
  EXPECT_EQ(indexOrder({b, bUpper, a}).size(), 3u);
}

TEST_F(IndexPage, ShortAndLongPrefixesStillOrderByName) {
  for (std::string prefix : {"p", "abcdefghij"}) {
    SCOPED_TRACE(prefix);
    options.filePrefix = prefix;
    expectOrder({indexLine(prefix, 9, 1, "Abbot, Zed", 50), indexLine(prefix, 1, 2, "Bell, Amy", 4),
                 indexLine(prefix, 3, 3, "Cole, Bob", 1)});
  }
}

TEST_F(IndexPage, ChartNumbersOfEveryWidthStayInNameOrder) {
  const std::string p = "ped";
  expectOrder({
      indexLine(p, 1000, 8, "Adams, Al", 11),
      indexLine(p, 7, 3, "Baker, Bea", 2),
      indexLine(p, 1234, 1, "Baker, Bea", 3),
      indexLine(p, -3, 1, "Brown, Cy", 5),
      indexLine(p, 999, 15, "Carter, Di", 4),
      indexLine(p, 32767, 2, "Dunn, Ed", 6),
  });
}

// The end of one line inside the window is a difference: the shorter line first,
// although its link would sort after the other's.
TEST_F(IndexPage, LineEndingInsideTheWindowSortsFirst) {
  std::string shortLine = "<A HREF = \"ped_005.html#p01n01\">Ann";
  std::string longLine = "<A HREF = \"ped_001.html#p01n01\">Ann ";
  const char* x = shortLine.c_str();
  const char* y = longLine.c_str();
  EXPECT_LT(chart::compareIndexLines("ped", x, y), 0);
  EXPECT_GT(chart::compareIndexLines("ped", y, x), 0);
  const char* garbage = "no tag at all";
  const char* empty = "";
  EXPECT_GT(chart::compareIndexLines("ped", garbage, empty), 0);
  EXPECT_EQ(chart::compareIndexLines("ped", garbage, garbage), 0);
  const char* untagged = "<A HREF = \"ped_001.html#p01n01 Ann";  // no end of the tag
  EXPECT_LT(chart::compareIndexLines("ped", untagged, x), 0);
  EXPECT_GT(chart::compareIndexLines("ped", x, untagged), 0);
  // A double quote before the tag's end is passed over: the name is "Ann", after "Abe".
  const char* quoted = "<A HREF = \"ped_001.html#p01n01\" x\">Ann";
  const char* abe = "<A HREF = \"ped_001.html#p01n01\">Abe";
  EXPECT_GT(chart::compareIndexLines("ped", quoted, abe), 0);
}

TEST_F(IndexPage, EmptyIndexGivesHeaderAndTailAlone) {
  EXPECT_EQ(indexOrder({}), std::vector<std::string>{});
  EXPECT_EQ(dir.read("ped_ndx.html"), "<index>\n</index>\n");
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"ndx_hdr.txt", "ndx_tail.txt", "ped_ndx.html"}));
}

TEST_F(IndexPage, FailuresEndTheRun) {
  struct Case {
    std::string prefix;
    const char* missingFrame;
    std::string err;
  } cases[] = {
      {"no/such", nullptr, "Unable to open output file no/such_ndx.html. Aborting\n"},
      {"ped", "ndx_tail.txt", "Unable to open input file ndx_tail.txt. Aborting\n"},
  };
  for (const auto& c : cases) {
    dir.write("ndx_tail.txt", "</index>\n");
    if (c.missingFrame != nullptr) std::filesystem::remove(c.missingFrame);
    dir.write("index.$$$", indexLine(c.prefix, 1, 1, "Adams, Al", 1) + "\n");
    options.filePrefix = c.prefix;
    auto run = expectEndedRun([this] { chart::buildIndexPage(options); });
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.err, c.err);
    EXPECT_FALSE(dir.exists("index.$$$"));
  }
}

}  // namespace
