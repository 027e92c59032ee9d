// The run's framing of chart pages: page names, header and tail copies, and the
// fatal conditions of the first page.
#include <gtest/gtest.h>

#include <string>

#include "support/e2e.h"

namespace {

using testsupport::runPedchart;
using testsupport::ScratchDir;

TEST(Driver, MissingHeaderLeavesTheFirstPageEmpty) {
  ScratchDir dir;
  auto result = runPedchart(dir.path(), {});
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(result.err, "Unable to open input file ped_hdr.txt. Aborting\n");
  EXPECT_EQ(dir.list(), std::vector<std::string>{"ped_001.html"});
  EXPECT_EQ(dir.read("ped_001.html"), "");
}

TEST(Driver, PageThatCannotBeCreatedEndsTheRun) {
  ScratchDir dir;
  dir.writeSimpleFrames();
  auto result = runPedchart(dir.path(), {"-f", "missing-folder/x"});
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(result.err, "Unable to open output file missing-folder/x_001.html. Aborting\n");
}

TEST(Driver, PageNamesFollowTheStartingChartNumber) {
  struct Case {
    std::vector<std::string> args;
    std::string page;
  } cases[] = {
      {{}, "ped_001.html"},
      {{"-S", "5"}, "ped_005.html"},
      {{"-S", "1000"}, "ped_1000.html"},
      {{"-S", "-3"}, "ped_-003.html"},
      {{"-f", "tree", "-S", "42"}, "tree_042.html"},
  };
  for (const auto& c : cases) {
    ScratchDir dir;
    dir.writeSimpleFrames();
    runPedchart(dir.path(), c.args);
    EXPECT_TRUE(dir.exists(c.page)) << c.page;
  }
}

TEST(Driver, FrameLinesAreCopiedWhole) {
  const std::string line300(300, 'h');
  const std::string line254(254, 'k');
  struct Case {
    std::string header;
    std::string copied;
  } cases[] = {
      {"", ""},
      {line300 + "\n", line300 + "\n"},
      {line254 + "\nnext\n", line254 + "\nnext\n"},
      {"one\r\ntwo\r\n", "one\ntwo\n"},
      {"keep\rcr\r\r\n", "keep\rcr\r\n"},
      {"no newline", "no newline\n"},
      {"\n\n", "\n\n"},
  };
  for (const auto& c : cases) {
    ScratchDir dir;
    dir.writeSimpleFrames();
    dir.write("ped_hdr.txt", c.header);
    dir.write("ped_tail.txt", "tail\r\n");
    auto result = runPedchart(dir.path(), {});
    std::string page = dir.read("ped_001.html");
    EXPECT_EQ(page.substr(0, c.copied.size()), c.copied);
    EXPECT_EQ(page.substr(page.size() - 5), "tail\n");
  }
}

}  // namespace
