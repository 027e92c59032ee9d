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
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "paf/paf_writer.h"
#include "support/e2e.h"
#include "support/family_generator.h"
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

// Signals at random moments: each trial starts a run, sends it one of the four
// signals after a random wait within the time a whole run takes (measured first), and
// hands its end to check. The waits and signals come from a fixed seed; the moments
// they meet do not. A run that ended before the signal counts as completed.
struct TrialCounts {
  int interrupted = 0;
  int completed = 0;
};

TrialCounts signalAtRandomMoments(int trials, const std::function<RunSpec()>& start,
                                  const std::function<void(int, const RunResult&)>& check) {
  const int signals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};
  auto begin = std::chrono::steady_clock::now();
  EXPECT_EQ(testsupport::runProgram(start()).status, 0);
  auto span = std::chrono::duration_cast<std::chrono::microseconds>(
                  std::chrono::steady_clock::now() - begin)
                  .count();
  std::mt19937 random(21);
  TrialCounts counts;
  for (int trial = 0; trial < trials; ++trial) {
    int signal = signals[random() % 4];
    long wait = static_cast<long>(random() % static_cast<unsigned long>(span * 6 / 5 + 1));
    SCOPED_TRACE("trial " + std::to_string(trial) + ": " + strsignal(signal) + " after " +
                 std::to_string(wait) + " us");
    BackgroundRun run(start());
    std::this_thread::sleep_for(std::chrono::microseconds(wait));
    run.signal(signal);
    RunResult ended = run.finish();
    EXPECT_TRUE(ended.status == 0 || ended.status == 128 + signal) << ended.status;
    ++(ended.status == 0 ? counts.completed : counts.interrupted);
    check(signal, ended);
  }
  std::printf("%d trials: %d interrupted, %d completed\n", trials, counts.interrupted,
              counts.completed);
  return counts;
}

TEST(InterruptedRuns, SignalsAtRandomMomentsLeaveOnlyWholePages) {
  // A family of some sixty charts with notes: many pages opened in a run.
  testsupport::FamilyOptions options;
  options.seed = 2121;
  options.people = 700;
  options.generationSize = 60;
  testsupport::GeneratedFamilies families = testsupport::generateFamilies(options);
  Folder folder;
  ASSERT_TRUE(families.writer.write(folder.dir.path()));
  RunSpec command = folder.pedchart();
  command.args = {"-r", std::to_string(families.youngest), "-n", "1"};
  ASSERT_EQ(testsupport::runProgram(command).status, 0);
  std::map<std::string, std::string> lone = folder.pages();
  ASSERT_GT(lone.size(), 20u);

  int pagesLeft = 0;
  auto start = [&] {
    for (const auto& [name, page] : folder.pages()) fs::remove(folder.dir.file(name));
    return command;
  };
  TrialCounts counts = signalAtRandomMoments(40, start, [&](int, const RunResult& ended) {
    // Every page left is whole: none empty, none cut, none but those of a lone run.
    for (const auto& [name, page] : folder.pages()) {
      ASSERT_TRUE(lone.count(name)) << name;
      EXPECT_TRUE(page == lone.at(name))
          << name << ": " << page.size() << " bytes of " << lone.at(name).size();
      ++pagesLeft;
    }
    if (ended.status == 0) return;
    for (const std::string& name : folder.dir.list()) {
      EXPECT_EQ(name.find(".$$$"), std::string::npos) << name;
    }
    EXPECT_TRUE(folder.tmp.list().empty());
  });
  EXPECT_GT(counts.interrupted, 0);
  EXPECT_GT(pagesLeft, 0);
}

TEST(InterruptedRuns, TheSortAtRandomMomentsLeavesItsWholeResultOrNone) {
  // tools/fsort with runs of 500 lines: run files, merges and the result.
  ScratchDir dir;
  ScratchDir tmp;
  std::string input;
  std::mt19937 random(7);
  for (int i = 0; i < 20000; ++i) input += std::to_string(random() % 100000) + " line\n";
  dir.write("in.txt", input);
  RunSpec command;
  command.program = std::string(TOOLS_DIR) + "/fsort";
  command.args = {"-L", "500", "in.txt", "out.txt"};
  command.workDir = dir.path();
  command.setEnv = {{"TMP", tmp.path()}};
  ASSERT_EQ(testsupport::runProgram(command).status, 0);
  std::string sorted = dir.read("out.txt");
  auto start = [&] {
    fs::remove(dir.file("out.txt"));
    return command;
  };
  TrialCounts counts = signalAtRandomMoments(20, start, [&](int, const RunResult& ended) {
    // The result is there whole or not at all, and nothing else is left.
    std::vector<std::string> left = {"in.txt"};
    if (ended.status == 0 || dir.exists("out.txt")) {
      left.push_back("out.txt");
      EXPECT_TRUE(dir.read("out.txt") == sorted) << dir.read("out.txt").size() << " bytes";
    }
    EXPECT_EQ(dir.list(), left);
    EXPECT_TRUE(tmp.list().empty());
  });
  EXPECT_GT(counts.interrupted, 0);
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

TEST(InterruptedRuns, AnImportAtRandomMomentsLeavesTheWholeOldOrTheWholeNewDatabase) {
  ScratchDir dir;
  fs::copy_file(std::string(EXAMPLES_DIR) + "/family.ged", dir.file("family.ged"));
  testsupport::writeDatabase(testsupport::twoChartFamily(), dir);
  auto contents = [&dir] {
    std::map<std::string, std::string> files;
    for (const std::string& name : dir.list()) files[name] = dir.read(name);
    return files;
  };
  std::map<std::string, std::string> old = contents();
  RunSpec command = testsupport::ged2pafCommand(dir.path(), {"-f", "family.ged"});
  auto start = [&] {
    testsupport::writeDatabase(testsupport::twoChartFamily(), dir);
    return command;
  };
  ASSERT_EQ(testsupport::runProgram(start()).status, 0);
  std::map<std::string, std::string> fresh = contents();
  TrialCounts counts = signalAtRandomMoments(20, start, [&](int, const RunResult&) {
    std::map<std::string, std::string> now = contents();
    EXPECT_TRUE(now == old || now == fresh) << "a mixed or left-over folder";
  });
  EXPECT_GT(counts.interrupted, 0);
}

#endif

}  // namespace
