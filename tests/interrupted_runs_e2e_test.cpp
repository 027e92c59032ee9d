// Runs that meet other runs or are interrupted: two runs in one folder (the second
// refuses at once and the first goes on as if alone), runs in other folders that
// share the temporary directory, and runs ended by SIGINT, SIGTERM, SIGHUP or SIGPIPE
// in the middle of the charts and of the sort. The programs' open hook stops a run at
// a known point ("stop:NAME": right after NAME is opened), where the test acts.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "paf/paf_writer.h"
#include "support/e2e.h"
#include "support/paf_fixture.h"

namespace {

namespace fs = std::filesystem;
using testsupport::BackgroundRun;
using testsupport::RunResult;
using testsupport::RunSpec;
using testsupport::ScratchDir;

const std::vector<std::string> kNotes = {"-r", "1", "-n", "1"};
const std::vector<std::string> kInputs = {"indiv2.dat", "marr2.dat",   "namadd2.dat",
                                          "name2.dat",  "ndx_hdr.txt", "ndx_tail.txt",
                                          "notes2.dat", "ped_hdr.txt", "ped_tail.txt"};

// A folder with the two-chart family and its own temporary directory.
struct Folder {
  ScratchDir dir;
  ScratchDir tmp;
  Folder() {
    dir.writeSimpleFrames();
    testsupport::writeDatabase(testsupport::twoChartFamily(), dir);
  }
  RunSpec pedchart(const std::map<std::string, std::string>& env = {}) const {
    RunSpec command;
    command.program = PEDCHART_BIN;
    command.argv0 = "pedchart";
    command.args = kNotes;
    command.workDir = dir.path();
    command.setEnv = env;
    command.setEnv["TMP"] = tmp.path();
    return command;
  }
  RunSpec stoppedAt(const std::string& name) const {
    return pedchart({testsupport::openHook("stop", name)});
  }
  std::map<std::string, std::string> pages() const {
    std::map<std::string, std::string> pages;
    for (const std::string& name : dir.list()) {
      if (fs::path(name).extension() == ".html") pages[name] = dir.read(name);
    }
    return pages;
  }
};

// The pages of a run of the family that nothing disturbs.
std::map<std::string, std::string> lonePages() {
  Folder folder;
  RunResult run = testsupport::runProgram(folder.pedchart());
  EXPECT_EQ(run.status, 0) << run.err;
  return folder.pages();
}

std::vector<std::string> withInputs(std::vector<std::string> names) {
  names.insert(names.end(), kInputs.begin(), kInputs.end());
  std::sort(names.begin(), names.end());
  return names;
}

// Holds the lock of a folder as a run does, for the life of the object.
class HeldFolder {
 public:
  explicit HeldFolder(const std::string& path) : fd_(open(path.c_str(), O_RDONLY | O_DIRECTORY)) {
    EXPECT_EQ(flock(fd_, LOCK_EX | LOCK_NB), 0);
  }
  ~HeldFolder() { close(fd_); }

 private:
  int fd_;
};

TEST(InterruptedRuns, ASecondRunInTheFolderRefusesAndTheFirstGoesOnAsIfAlone) {
  std::map<std::string, std::string> lone = lonePages();
  Folder folder;
  BackgroundRun first(folder.stoppedAt("ped_002.html"));
  ASSERT_TRUE(first.waitUntilStopped());
  std::vector<std::string> before = folder.dir.list();
  std::string firstPage = folder.dir.read("ped_001.html");

  RunResult second = testsupport::runProgram(folder.pedchart());
  EXPECT_EQ(second.status, 255);
  EXPECT_EQ(second.out, "");
  EXPECT_EQ(second.err, "Another run is using this folder. Aborting\n");
  EXPECT_EQ(folder.dir.list(), before);
  EXPECT_EQ(folder.dir.read("ped_001.html"), firstPage);
  EXPECT_TRUE(folder.tmp.list().empty());

  RunResult firstEnd = first.finish();
  EXPECT_EQ(firstEnd.status, 0) << firstEnd.err;
  EXPECT_EQ(folder.pages(), lone);
  EXPECT_EQ(folder.dir.list(), withInputs({"ped_001.html", "ped_002.html", "ped_ndx.html"}));
}

TEST(InterruptedRuns, AFolderLockedByAnotherRunIsRefusedByBothPrograms) {
  Folder folder;
  std::vector<std::string> before = folder.dir.list();
  HeldFolder held(folder.dir.path());
  RunResult chart = testsupport::runProgram(folder.pedchart());
  EXPECT_EQ(chart.status, 255);
  EXPECT_EQ(chart.out, "");
  EXPECT_EQ(chart.err, "Another run is using this folder. Aborting\n");
#ifdef GED2PAF_BIN
  folder.dir.write("family.ged", "0 HEAD\n0 @I1@ INDI\n1 NAME Ann /Lee/\n0 TRLR\n");
  before = folder.dir.list();
  RunResult imported =
      testsupport::runProgram(testsupport::ged2pafCommand(folder.dir.path(), {"-f", "family.ged"}));
  EXPECT_EQ(imported.status, 1);
  EXPECT_EQ(imported.out, "");
  EXPECT_EQ(imported.err, "ged2paf: another run is using the folder .\n");
#endif
  EXPECT_EQ(folder.dir.list(), before);
}

TEST(InterruptedRuns, RunsInOtherFoldersGoOnWhileOneHoldsTheSharedTmp) {
  std::map<std::string, std::string> lone = lonePages();
  Folder first;
  // The first run waits inside its sort, its private folder in the shared TMP.
  BackgroundRun stopped(first.stoppedAt("S0.TMP"));
  ASSERT_TRUE(stopped.waitUntilStopped());
  ASSERT_EQ(first.tmp.list().size(), 1u);
  Folder second;
  RunSpec alongside = second.pedchart();
  alongside.setEnv["TMP"] = first.tmp.path();
  RunResult secondEnd = testsupport::runProgram(alongside);
  EXPECT_EQ(secondEnd.status, 0) << secondEnd.err;
  EXPECT_EQ(second.pages(), lone);
  RunResult firstEnd = stopped.finish();
  EXPECT_EQ(firstEnd.status, 0) << firstEnd.err;
  EXPECT_EQ(first.pages(), lone);
  EXPECT_TRUE(first.tmp.list().empty());
}

TEST(InterruptedRuns, EachSignalLeavesOnlyTheFinishedPagesAtEachPhase) {
  std::map<std::string, std::string> lone = lonePages();
  struct Phase {
    const char* stopAt;
    std::vector<std::string> finished;
  } phases[] = {
      // The second chart's page just made: the first chart is finished, the work
      // files are all there; the page being written goes.
      {"ped_002.html", {"ped_001.html"}},
      // The sort's first run file just made, the index work file in it.
      {"S0.TMP", {"ped_001.html", "ped_002.html"}},
      // The sort's result being written, its last run file still there.
      {"temp2.$$$", {"ped_001.html", "ped_002.html"}},
  };
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
    for (const Phase& phase : phases) {
      SCOPED_TRACE(std::string(strsignal(signal)) + " after opening " + phase.stopAt);
      Folder folder;
      BackgroundRun run(folder.stoppedAt(phase.stopAt));
      ASSERT_TRUE(run.waitUntilStopped());
      run.signal(signal);
      RunResult ended = run.finish();
      EXPECT_EQ(ended.status, 128 + signal);
      EXPECT_EQ(ended.err, "");
      EXPECT_EQ(folder.dir.list(), withInputs(phase.finished));
      for (const std::string& page : phase.finished) {
        EXPECT_EQ(folder.dir.read(page), lone.at(page)) << page;
      }
      EXPECT_TRUE(folder.tmp.list().empty());

      RunResult rerun = testsupport::runProgram(folder.pedchart());
      EXPECT_EQ(rerun.status, 0) << rerun.err;
      EXPECT_EQ(folder.pages(), lone);
    }
  }
}

TEST(InterruptedRuns, AClosedPipeEndsTheRunQuietlyWithNothingLeft) {
  // As in "pedchart | head": the console goes to a pipe whose reader has gone. The
  // first write to it (here when the index phase begins) ends the run by SIGPIPE.
  std::map<std::string, std::string> lone = lonePages();
  Folder folder;
  RunSpec command = folder.pedchart();
  command.brokenPipeOut = true;
  RunResult run = testsupport::runProgram(command);
  EXPECT_EQ(run.status, 128 + SIGPIPE);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(folder.dir.list(), withInputs({"ped_001.html", "ped_002.html"}));
  EXPECT_EQ(folder.dir.read("ped_002.html"), lone.at("ped_002.html"));
  EXPECT_TRUE(folder.tmp.list().empty());
}

TEST(InterruptedRuns, ASignalIgnoredWhenTheRunStartsStaysIgnored) {
  // A run started with SIGHUP ignored (nohup) goes on when the terminal goes.
  if (!fs::exists("/usr/bin/nohup")) GTEST_SKIP() << "no nohup";
  std::map<std::string, std::string> lone = lonePages();
  Folder folder;
  RunSpec command = folder.stoppedAt("ped_002.html");
  command.program = "/usr/bin/nohup";
  command.argv0.clear();
  command.args.insert(command.args.begin(), PEDCHART_BIN);
  BackgroundRun run(command);
  ASSERT_TRUE(run.waitUntilStopped());
  run.signal(SIGHUP);
  RunResult ended = run.finish();
  EXPECT_EQ(ended.status, 0) << ended.err;
  EXPECT_EQ(folder.pages(), lone);
}

#ifdef GED2PAF_BIN

const char* const kGedcom =
    "0 HEAD\n1 CHAR ASCII\n0 @I1@ INDI\n1 NAME Ann /Lee/\n1 FAMC @F1@\n"
    "0 @I2@ INDI\n1 NAME Bob /Lee/\n0 @F1@ FAM\n1 HUSB @I2@\n1 CHIL @I1@\n0 TRLR\n";

TEST(InterruptedRuns, TwoImportsIntoOneFolderCannotBothSucceed) {
  ScratchDir dir;
  dir.write("family.ged", kGedcom);
  BackgroundRun first(testsupport::ged2pafCommand(
      dir.path(), {"family.ged", "db"}, {testsupport::openHook("stop", "indiv2.dat.ged2paf-tmp")}));
  ASSERT_TRUE(first.waitUntilStopped());
  RunResult second =
      testsupport::runProgram(testsupport::ged2pafCommand(dir.path(), {"family.ged", "db"}));
  EXPECT_EQ(second.status, 1);
  EXPECT_EQ(second.err, "ged2paf: another run is using the folder db\n");
  RunResult firstEnd = first.finish();
  EXPECT_EQ(firstEnd.status, 0) << firstEnd.err;
  RunResult third =
      testsupport::runProgram(testsupport::ged2pafCommand(dir.path(), {"family.ged", "db"}));
  EXPECT_EQ(third.status, 1);
  EXPECT_EQ(third.err,
            "ged2paf: db already holds a PAF database (name2.dat); give -f to overwrite it\n");
}

TEST(InterruptedRuns, AnInterruptedImportRemovesItsTemporariesAndKeepsTheOldDatabase) {
  ScratchDir dir;
  dir.write("family.ged", kGedcom);
  testsupport::writeDatabase(testsupport::twoChartFamily(), dir);
  std::map<std::string, std::string> old;
  for (const std::string& name : dir.list()) old[name] = dir.read(name);
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
    SCOPED_TRACE(strsignal(signal));
    // Two of the five new files written, the third just made.
    BackgroundRun run(
        testsupport::ged2pafCommand(dir.path(), {"-f", "family.ged"},
                                    {testsupport::openHook("stop", "marr2.dat.ged2paf-tmp")}));
    ASSERT_TRUE(run.waitUntilStopped());
    run.signal(signal);
    RunResult ended = run.finish();
    EXPECT_EQ(ended.status, 128 + signal);
    std::map<std::string, std::string> now;
    for (const std::string& name : dir.list()) now[name] = dir.read(name);
    EXPECT_EQ(now, old);
  }
}

#endif

}  // namespace
