// Privacy on a whole site: the counts of the people charted and of those kept
// private agree with the pages, also where the charts draw a record marked "D";
// pedsite runs no other program (it reads the file and draws the charts itself, by
// its one clock); and the number of people royal92.ged keeps private (skipped
// without that file).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "paf/paf_writer.h"
#include "support/e2e.h"
#include "support/paf_fixture.h"
#include "support/site_support.h"

#ifdef PEDSITE_BIN

namespace {

namespace fs = std::filesystem;
using paf::packDate;
using testsupport::Person;
using testsupport::RunResult;
using testsupport::ScratchDir;

constexpr const char* kMidJune2026 = "1781481600";

// Sam (1), the son of Frank (2) and of a record marked "D" (3) with dates, a place
// and a note, which the marriage of Sam's parents names as his mother; Eve (4) of
// no family. Only the record marked "D" is dated young.
paf::PafWriter familyWithADrawnRecordMarkedD() {
  paf::PafWriter w;
  uint16_t sam = w.addPerson(Person("Sam", "Child", 'M').born(packDate(1850)).died(packDate(1920)));
  uint16_t frank =
      w.addPerson(Person("Frank", "Child", 'M').born(packDate(1820)).died(packDate(1890)));
  uint16_t gone = w.addPerson(Person("Secretmom", "Hidden", 'D').born(packDate(2001), "Hull"));
  w.setNotes(gone, {"Secret note"});
  w.addPerson(Person("Eve", "Else").born(packDate(1700)).died(packDate(1760)));
  w.addChild(w.addMarriage(frank, gone, packDate(1845), {"Selby", "", "", ""}), sam);
  return w;
}

std::string everyPage(const std::string& site) {
  std::string pages;
  for (const auto& [name, bytes] : testsupport::snapshot(site)) pages += bytes;
  return pages;
}

// The record marked "D" counts among the people charted (it is drawn) and, with
// privacy, among those kept private, where it shows as "Living Hidden" and nothing
// else; with --show-living it is drawn as it is stored. With --ancestors-only Eve
// is not charted.
TEST(SitePrivacy, ADrawnRecordMarkedDCountsAsAPersonKeptPrivate) {
  struct CountCase {
    std::vector<std::string> options;
    const char* counts;
    bool shownInFull;
  };
  for (const CountCase& c : {
           CountCase{{}, "4 people charted, 1 of them kept private as living.\n", false},
           CountCase{{"--ancestors-only"},
                     "3 of the 4 people in tree charted, 1 of them kept private as living.\n",
                     false},
           CountCase{{"--show-living"},
                     "4 people charted, everyone shown in full (--show-living).\n",
                     true},
       }) {
    SCOPED_TRACE(c.counts);
    ScratchDir dir;
    fs::create_directory(dir.file("tree"));
    ASSERT_TRUE(familyWithADrawnRecordMarkedD().write(dir.file("tree")));
    std::vector<std::string> args = c.options;
    args.insert(args.end(), {"tree", "site"});
    RunResult run = testsupport::runPedsite(dir.path(), args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(c.counts), std::string::npos) << run.out;
    std::string pages = everyPage(dir.file("site"));
    EXPECT_EQ(pages.find("Living Hidden") == std::string::npos, c.shownInFull);
    for (const char* hidden : {"Secretmom", "2001", "Hull", "1845", "Selby"}) {
      EXPECT_EQ(pages.find(hidden) != std::string::npos, c.shownInFull) << hidden;
    }
  }
}

// pedsite copied beside stand-ins for ged2paf and pedchart that note that they were
// run: pedsite reads the family file and draws the charts itself, by the one clock
// it reads, so neither is ever run.
struct StandInRun {
  RunResult run;
  std::string ged2paf, pedchart;  // what the stand-ins noted ("run"), empty when not run
};

StandInRun runBesideStandIns(const ScratchDir& dir, const std::vector<std::string>& args) {
  fs::create_directories(dir.file("bin"));
  if (!fs::exists(dir.file("bin/pedsite"))) fs::copy_file(PEDSITE_BIN, dir.file("bin/pedsite"));
  for (const char* name : {"ged2paf", "pedchart"}) {
    dir.write(std::string("bin/") + name,
              std::string("#!/bin/sh\nprintf run > \"$NOTES/") + name + "\"\nexit 1\n");
    fs::permissions(dir.file(std::string("bin/") + name), fs::perms::owner_all);
  }
  fs::create_directories(dir.file("notes"));
  testsupport::RunSpec command;
  command.program = dir.file("bin/pedsite");
  command.argv0 = "pedsite";
  command.args = args;
  command.workDir = dir.path();
  command.setEnv = {{"NOTES", dir.file("notes")}, {"SOURCE_DATE_EPOCH", kMidJune2026}};
  StandInRun done;
  done.run = testsupport::runProgram(command);
  done.ged2paf = testsupport::readFileOr(dir.file("notes/ged2paf"));
  done.pedchart = testsupport::readFileOr(dir.file("notes/pedchart"));
  return done;
}

TEST(SitePrivacy, PedsiteRunsNoOtherProgram) {
  const std::string gedcom = testsupport::exampleGedcom();
  const std::vector<std::string> runs[] = {
      {"--frames", EXAMPLES_DIR, "--ancestors-only", gedcom, "site"},
      {"--frames", EXAMPLES_DIR, gedcom, "whole"},
      {"--list", gedcom, "ashdown"},
  };
  for (const std::vector<std::string>& args : runs) {
    SCOPED_TRACE(::testing::PrintToString(args));
    ScratchDir dir;
    StandInRun done = runBesideStandIns(dir, args);
    EXPECT_EQ(done.run.status, 0) << done.run.err;
    EXPECT_EQ(done.ged2paf, "");
    EXPECT_EQ(done.pedchart, "");
  }
}

// The real family file of 3,010 people, with the clock of mid-2026.
TEST(SitePrivacy, Royal92KeepsPrivateWhomTheRuleFindsLiving) {
  const std::string royal = std::string(SHARED_DATA_DIR) + "/gedcom/royal92.ged";
  if (!fs::exists(royal)) GTEST_SKIP() << "royal92.ged is not here (" << royal << ")";
  ScratchDir dir;
  testsupport::SiteRun how;
  how.env["SOURCE_DATE_EPOCH"] = kMidJune2026;
  RunResult whole = testsupport::runPedsite(dir.path(), {royal, "whole"}, how);
  ASSERT_EQ(whole.status, 0) << whole.err;
  EXPECT_NE(whole.out.find("3,010 people charted, 505 of them kept private as living.\n"),
            std::string::npos)
      << whole.out;
  // The undated son of a father who died in 584 is shown.
  EXPECT_NE(everyPage(dir.file("whole")).find("Ceolwulf"), std::string::npos);
}

}  // namespace

#endif
