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
  platform::OutFile file;
  dir.write("index.$$$", "a line of an earlier run\n");
  chart::openIndexWorkFile(file);
  chart::writeIndexLine(file, "<A HREF = \"ped_001.html#p01n01\">Smith John</A>     1");
  chart::writeIndexLine(file, "");
  chart::writeIndexLine(file, "second \xC3\xBC");
  chart::closeIndexWorkFile(file);
  EXPECT_EQ(dir.read("index.$$$"),
            "<A HREF = \"ped_001.html#p01n01\">Smith John</A>     1\n\nsecond \xC3\xBC\n");
  chart::removeIndexWorkFile();
  EXPECT_EQ(dir.list(), std::vector<std::string>{});
}

TEST(IndexWorkFile, FileThatCannotBeCreatedEndsTheRunOnTheErrorStream) {
  WorkingScratchDir dir;
  std::filesystem::create_directory("index.$$$");
  platform::OutFile file;
  auto run = expectEndedRun([&file] { chart::openIndexWorkFile(file); });
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "Unable to open temporary index file. Aborting\n");
}

TEST(IndexWorkFile, LinesThatCannotBeWrittenEndTheRun) {
  WorkingScratchDir dir;
  if (!testsupport::FullDeviceFor::available()) GTEST_SKIP() << "no /dev/full on this host";
  testsupport::FullDeviceFor full("index.$$$");
  platform::OutFile file;
  auto run = expectEndedRun([&file] {
    chart::openIndexWorkFile(file);
    chart::writeIndexLine(file, "a line");
    chart::closeIndexWorkFile(file);
  });
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(run.err, "Unable to write output file index.$$$. Aborting\n");
}

}  // namespace
