// make install's rules, into a scratch DESTDIR: the three programs, the frame files and
// the manual pages and nothing else; the installed pedsite runs the programs beside
// it and reads the frame files relative to its own location.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/site_support.h"

#ifdef PEDSITE_BIN

namespace {

namespace fs = std::filesystem;
using testsupport::RunResult;
using testsupport::ScratchDir;

TEST(Install, PutsProgramsFramesAndManualPagesUnderThePrefix) {
  ScratchDir dir;
  testsupport::RunSpec install;
  install.program = CMAKE_COMMAND;
  install.args = {"--install", BUILD_DIR, "--prefix", "/opt/family"};
  install.setEnv = {{"DESTDIR", dir.file("stage")}};
  RunResult installed = testsupport::runProgram(install);
  ASSERT_EQ(installed.status, 0) << installed.err;

  std::vector<std::string> files;
  for (const auto& [name, bytes] : testsupport::snapshot(dir.file("stage/opt/family"))) {
    if (name.back() != '/') files.push_back(name);
  }
  EXPECT_EQ(files, (std::vector<std::string>{
                       "bin/ged2paf", "bin/pedchart", "bin/pedsite", "share/man/man1/ged2paf.1",
                       "share/man/man1/pedchart.1", "share/man/man1/pedsite.1",
                       "share/pedchart/ndx_hdr.txt", "share/pedchart/ndx_tail.txt",
                       "share/pedchart/ped_hdr.txt", "share/pedchart/ped_tail.txt"}));

  // The installed frame files are the ones used: a mark in the header shows up.
  std::string bin = dir.file("stage/opt/family/bin");
  std::string header = dir.file("stage/opt/family/share/pedchart/ped_hdr.txt");
  testsupport::writeFile(header, testsupport::readFile(header) + "<!-- installed -->\n");
  testsupport::SiteRun how;
  how.program = bin + "/pedsite";
  RunResult run = testsupport::runPedsite(
      dir.path(),
      {"--ancestors-only", "--person", "Maren Ashdown", testsupport::exampleGedcom(), "site"}, how);
  ASSERT_EQ(run.status, 0) << run.err;
  auto site = testsupport::snapshot(dir.file("site"));
  auto byHand = testsupport::pagesByHand(
      testsupport::exampleGedcom(),
      {"-w", "d.txt", "-t", "family", "-n", "1", "-P", "100", "-r", "101"});
  ASSERT_EQ(site.size(), byHand.size());
  EXPECT_NE(site["ped_001.html"].find("<pre>\n<!-- installed -->\n"), std::string::npos);
  EXPECT_EQ(site["ped_ndx.html"], byHand["ped_ndx.html"]);

  // It needs no other program beside it.
  fs::rename(bin + "/ged2paf", bin + "/ged2paf.away");
  fs::rename(bin + "/pedchart", bin + "/pedchart.away");
  RunResult alone = testsupport::runPedsite(dir.path(), {testsupport::exampleGedcom(), "x"}, how);
  EXPECT_EQ(alone.status, 0) << alone.err;
  EXPECT_EQ(alone.err, "");
}

}  // namespace

#endif
