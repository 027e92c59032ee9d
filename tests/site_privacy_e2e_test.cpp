// Privacy on a whole site: the counts of the people charted and of those kept
// private agree with the pages, also where the charts draw a record marked "D"; the
// programs pedsite runs take its current time, whatever the environment holds; and
// the number of people royal92.ged keeps private (skipped without that file).
#include <gtest/gtest.h>

#include <ctime>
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

// pedsite copied beside a stand-in for ged2paf that notes the SOURCE_DATE_EPOCH it
// is given and runs the real ged2paf, and one for pedchart that notes that it was
// run (pedsite draws the charts itself, by the clock it gives ged2paf).
struct ClockedRun {
  RunResult run;
  std::string ged2paf, pedchart;  // the values they were given
};

ClockedRun runWithClock(const ScratchDir& dir, const char* epoch) {
  fs::create_directory(dir.file("bin"));
  fs::copy_file(PEDSITE_BIN, dir.file("bin/pedsite"));
  for (const auto& [name, real] :
       {std::pair<std::string, std::string>{"ged2paf", GED2PAF_BIN}, {"pedchart", PEDCHART_BIN}}) {
    dir.write("bin/" + name, "#!/bin/sh\nprintf %s \"${SOURCE_DATE_EPOCH-unset}\" > \"$NOTES/" +
                                 name + "\"\nexec \"" + real + "\" \"$@\"\n");
    fs::permissions(dir.file("bin/" + name), fs::perms::owner_all);
  }
  fs::create_directory(dir.file("notes"));
  testsupport::RunSpec command;
  command.program = dir.file("bin/pedsite");
  command.argv0 = "pedsite";
  command.args = {"--frames", EXAMPLES_DIR, "--ancestors-only", testsupport::exampleGedcom(),
                  "site"};
  command.workDir = dir.path();
  command.setEnv = {{"NOTES", dir.file("notes")}};
  if (epoch != nullptr) {
    command.setEnv["SOURCE_DATE_EPOCH"] = epoch;
  } else {
    command.unsetEnv = {"SOURCE_DATE_EPOCH"};
  }
  ClockedRun clocked;
  clocked.run = testsupport::runProgram(command);
  clocked.ged2paf = testsupport::readFileOr(dir.file("notes/ged2paf"));
  clocked.pedchart = testsupport::readFileOr(dir.file("notes/pedchart"));
  return clocked;
}

// A plain number of seconds is passed on as it counts; anything else, or none, is
// the clock's time, read once and passed on to ged2paf; the charts, drawn in
// pedsite's own process, keep the living private by that same time.
TEST(SitePrivacy, EveryProgramPedsiteRunsTakesItsCurrentTime) {
  for (const char* epoch : {kMidJune2026, "000000000000000", "abc", "", "0000000000000000"}) {
    SCOPED_TRACE(epoch);
    ScratchDir dir;
    long long before = static_cast<long long>(std::time(nullptr));
    ClockedRun clocked = runWithClock(dir, epoch);
    long long after = static_cast<long long>(std::time(nullptr));
    ASSERT_EQ(clocked.run.status, 0) << clocked.run.err;
    EXPECT_EQ(clocked.pedchart, "");  // never run
    if (std::string(epoch) == kMidJune2026) {
      EXPECT_EQ(clocked.ged2paf, kMidJune2026);
    } else if (std::string(epoch) == "000000000000000") {
      EXPECT_EQ(clocked.ged2paf, "0");
    } else {
      ASSERT_FALSE(clocked.ged2paf.empty());
      ASSERT_EQ(clocked.ged2paf.find_first_not_of("0123456789"), std::string::npos);
      long long given = std::stoll(clocked.ged2paf);
      EXPECT_GE(given, before);
      EXPECT_LE(given, after);
    }
  }
  ScratchDir dir;
  long long before = static_cast<long long>(std::time(nullptr));
  ClockedRun unset = runWithClock(dir, nullptr);
  ASSERT_EQ(unset.run.status, 0) << unset.run.err;
  EXPECT_EQ(unset.pedchart, "");
  ASSERT_NE(unset.ged2paf, "unset");
  ASSERT_FALSE(unset.ged2paf.empty());
  EXPECT_GE(std::stoll(unset.ged2paf), before);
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
