// The index work file "index.$$$": lines in the order written, truncation of an old
// file, removal, and the failures that end the run.
#include "chart/index/name_index.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/in_process.h"

namespace {

using testsupport::expectEndedRun;
using testsupport::WorkingScratchDir;

TEST(IndexWorkFile, HoldsTheLinesInTheOrderWrittenUntilRemoved) {
  WorkingScratchDir dir;
  dir.write("index.$$$", "a line of an earlier run\n");
  chart::openIndexWorkFile();
  chart::writeIndexLine("<A HREF = \"ped_001.html#p01n01\">Smith John</A>     1");
  chart::writeIndexLine("");
  chart::writeIndexLine("second \xC3\xBC");
  chart::closeIndexWorkFile();
  EXPECT_EQ(dir.read("index.$$$"),
            "<A HREF = \"ped_001.html#p01n01\">Smith John</A>     1\n\nsecond \xC3\xBC\n");
  chart::removeIndexWorkFile();
  EXPECT_EQ(dir.list(), std::vector<std::string>{});
}

TEST(IndexWorkFile, FileThatCannotBeCreatedEndsTheRunOnTheErrorStream) {
  WorkingScratchDir dir;
  std::filesystem::create_directory("index.$$$");
  auto run = expectEndedRun([] { chart::openIndexWorkFile(); });
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "Unable to open temporary index file. Aborting\n");
}

TEST(IndexWorkFile, LinesThatCannotBeWrittenEndTheRun) {
  WorkingScratchDir dir;
  if (!testsupport::FullDeviceFor::available()) GTEST_SKIP() << "no /dev/full on this host";
  testsupport::FullDeviceFor full("index.$$$");
  auto run = expectEndedRun([] {
    chart::openIndexWorkFile();
    chart::writeIndexLine("a line");
    chart::closeIndexWorkFile();
  });
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(run.err, "Unable to write output file index.$$$. Aborting\n");
}

}  // namespace
