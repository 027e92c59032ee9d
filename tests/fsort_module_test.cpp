// The sort module in this process: the defaults a job takes, the run schedule seen
// from inside (which run files exist whenever a file is written), the guard test of
// the string buffers, the private run folder (removed after a failure, reached by
// descriptor when its path is renamed or replaced, a link planted in it refused),
// the heap report, and the temporary directory chosen from the environment.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fsort/fsort.h"
#include "fsort/fsort_internal.h"
#include "platform/heaps.h"
#include "support/in_process.h"

namespace fs = std::filesystem;

namespace {

using testsupport::expectEndedRun;
using testsupport::WorkingScratchDir;

// Sets the four variables of the temporary directory for the life of the object and
// puts back what was there before.
using Variables = std::map<std::string, std::string>;

class TmpEnvironment {
 public:
  explicit TmpEnvironment(const Variables& values) {
    for (const char* name : {"TMP", "tmp", "TEMP", "temp"}) {
      const char* old = std::getenv(name);
      saved_[name] = old == nullptr ? std::nullopt : std::optional<std::string>(old);
      unsetenv(name);
    }
    for (const auto& [name, value] : values) setenv(name.c_str(), value.c_str(), 1);
  }
  ~TmpEnvironment() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

std::vector<std::string> namesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Lines "line 0000" ... in a scrambled order, one per line.
std::string scrambledLines(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    char line[32];
    std::snprintf(line, sizeof line, "line %04d\n", (i * 7919) % count);
    text += line;
  }
  return text;
}

std::string sortedLines(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    char line[32];
    std::snprintf(line, sizeof line, "line %04d\n", i);
    text += line;
  }
  return text;
}

class SortModule : public testing::Test {
 protected:
  void SetUp() override { fsort::resetSortModule(); }
  void TearDown() override { fsort::resetSortModule(); }

  fsort::SortJob jobFor(const char* in, const char* out) {
    fsort::SortJob job;
    fsort::initSortJob(job);
    std::strcpy(job.inName, in);
    std::strcpy(job.outName, out);
    return job;
  }

  WorkingScratchDir dir;
  TmpEnvironment environment{{{"TMP", dir.path()}}};
};

// What the run directory held when each file got its first line.
std::vector<std::pair<std::string, std::vector<std::string>>> filesSeen;
// The job a writer of these tests looks into while its sort goes on.
const fsort::SortJob* jobUnderWay = nullptr;

int16_t recordingWriteLine(platform::OutFile& out, const char* line) {
  std::string name = fs::path(out.name()).filename().string();
  if (filesSeen.empty() || filesSeen.back().first != name) {
    filesSeen.emplace_back(name, namesIn(fsort::runFileDir(*jobUnderWay)));
  }
  return fsort::defaultWriteLine(out, line);
}

TEST_F(SortModule, JobLeftAsInitialisedTakesTheDefaults) {
  dir.write("in.txt", "b\nB\na\n\nb\n");
  fsort::SortJob job = jobFor("in.txt", "out.txt");
  EXPECT_EQ(job.compare, nullptr);
  EXPECT_EQ(job.maxLineLen, 0);
  EXPECT_EQ(fsort::sortFile(job), 0);
  EXPECT_EQ(dir.read("out.txt"), "\nB\na\nb\nb\n");
  EXPECT_EQ(job.compare, fsort::defaultCompare);
  EXPECT_EQ(job.uniqueCompare, fsort::defaultCompare);
  EXPECT_EQ(job.readLine, fsort::defaultReadLine);
  EXPECT_EQ(job.writeLine, fsort::defaultWriteLine);
  EXPECT_EQ(job.maxLineLen, 134);
  EXPECT_EQ(job.binaryMode, 0);
  EXPECT_EQ(job.unique, 0);
}

// With the near heap cut to 810 bytes the table holds 201 entries: 200 lines a run.
TEST_F(SortModule, RunFilesAreMergedInPairsAndDeletedOnceConsumed) {
  using Seen = std::vector<std::pair<std::string, std::vector<std::string>>>;
  struct Case {
    int lines;
    Seen seen;
  } cases[] = {
      {200, {{"S0.TMP", {"S0.TMP"}}, {"out.txt", {"S0.TMP"}}}},
      {201,
       {{"S0.TMP", {"S0.TMP"}},
        {"S1.TMP", {"S0.TMP", "S1.TMP"}},
        {"S2.TMP", {"S0.TMP", "S1.TMP", "S2.TMP"}},
        {"out.txt", {"S2.TMP"}}}},
      {450,
       {{"S0.TMP", {"S0.TMP"}},
        {"S1.TMP", {"S0.TMP", "S1.TMP"}},
        {"S2.TMP", {"S0.TMP", "S1.TMP", "S2.TMP"}},
        {"S3.TMP", {"S0.TMP", "S1.TMP", "S2.TMP", "S3.TMP"}},
        {"S4.TMP", {"S2.TMP", "S3.TMP", "S4.TMP"}},
        {"out.txt", {"S4.TMP"}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    fsort::resetSortModule();
    platform::setHeapLimits(810, platform::kUnlimitedHeap);
    dir.write("in.txt", scrambledLines(c.lines));
    fsort::SortJob job = jobFor("in.txt", "out.txt");
    jobUnderWay = &job;
    job.writeLine = recordingWriteLine;
    filesSeen.clear();
    fsort::sortFile(job);
    EXPECT_EQ(job.state.maxLines, 201);
    EXPECT_EQ(filesSeen, c.seen);
    EXPECT_EQ(dir.read("out.txt"), sortedLines(c.lines));
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"in.txt", "out.txt"}));
  }
}

TEST_F(SortModule, KeptRunFilesShowWhatEachMergeWrote) {
  platform::setHeapLimits(810, platform::kUnlimitedHeap);
  // Three runs of at most 200 lines; "b" comes in all three.
  std::string input = "b\nz\nb\n";
  for (int i = 0; i < 197; ++i) input += "x\n";
  for (int i = 0; i < 200; ++i) input += i % 2 ? "b\n" : "c\n";
  input += "a\nb\n";
  dir.write("in.txt", input);
  fsort::SortJob job = jobFor("in.txt", "out.txt");
  job.unique = 1;
  job.deleteTmpFiles = 0;
  fsort::sortFile(job);
  std::string runDir = fsort::runFileDir(job);
  ASSERT_FALSE(runDir.empty());
  EXPECT_EQ(namesIn(runDir),
            (std::vector<std::string>{"S0.TMP", "S1.TMP", "S2.TMP", "S3.TMP", "S4.TMP"}));
  auto run = [&](const char* name) { return testsupport::readFile(runDir + "/" + name); };
  EXPECT_EQ(run("S0.TMP"), "b\nx\nz\n");
  EXPECT_EQ(run("S1.TMP"), "b\nc\n");
  EXPECT_EQ(run("S2.TMP"), "a\nb\n");
  EXPECT_EQ(run("S3.TMP"), "b\nb\nc\nx\nz\n");
  EXPECT_EQ(run("S4.TMP"), "a\nb\nb\nb\nc\nx\nz\n");
  EXPECT_EQ(dir.read("out.txt"), "a\nb\nc\nx\nz\n");
  fs::remove_all(runDir);
}

TEST_F(SortModule, EmptyInputGivesAnEmptyResultAndNoRunFile) {
  dir.write("in.txt", "");
  dir.write("out.txt", "old result\n");
  fsort::SortJob job = jobFor("in.txt", "out.txt");
  filesSeen.clear();
  jobUnderWay = &job;
  job.writeLine = recordingWriteLine;
  EXPECT_EQ(fsort::sortFile(job), 0);
  EXPECT_TRUE(filesSeen.empty());
  EXPECT_EQ(dir.read("out.txt"), "");
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"in.txt", "out.txt"}));
}

int16_t overwritingGuardOf3(platform::OutFile& out, const char* line) {
  *fsort::stringBufferGuard(*jobUnderWay, 3) = 'X';
  return fsort::defaultWriteLine(out, line);
}

TEST_F(SortModule, OverwrittenStringBufferGuardEndsTheRunAtRelease) {
  dir.write("in.txt", "b\na\n");
  fsort::SortJob job = jobFor("in.txt", "out.txt");
  jobUnderWay = &job;
  job.writeLine = overwritingGuardOf3;
  auto run = expectEndedRun([&] { fsort::sortFile(job); });
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "failed sanity test 4 in buf 3\n");
  EXPECT_EQ(dir.read("out.txt"), "a\nb\n");
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"in.txt", "out.txt"}));
}

TEST_F(SortModule, QuietJobGivesTheErrorNumberInsteadOfEndingTheRun) {
  fsort::SortJob job = jobFor("missing.txt", "out.txt");
  job.quiet = 1;
  auto run = expectEndedRun([&] { EXPECT_EQ(fsort::sortFile(job), ENOENT); });
  EXPECT_FALSE(run.ended);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(dir.list(), std::vector<std::string>{});
}

TEST_F(SortModule, ResultThatCannotBeWrittenEndsTheRun) {
  if (!testsupport::FullDeviceFor::available()) GTEST_SKIP() << "no /dev/full on this host";
  testsupport::FullDeviceFor full("out.txt");
  dir.write("in.txt", "b\na\n");
  fsort::SortJob job = jobFor("in.txt", "out.txt");
  auto run = expectEndedRun([&] { fsort::sortFile(job); });
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(run.err, "Unable to write output file out.txt. Aborting\n");
}

TEST_F(SortModule, FailedDeletionIsReportedAndTheSortGoesOn) {
  fsort::SortJob job = jobFor("in.txt", "out.txt");
  fsort::chooseTmpDir(job);
  std::string runFile = std::string(fsort::runFileDir(job)) + "/S7.TMP";
  auto run = expectEndedRun([&] { EXPECT_NE(fsort::removeTmpFile(job, 7), 0); });
  EXPECT_FALSE(run.ended);
  EXPECT_EQ(run.err,
            "Unable to delete " + runFile + "\nError = 2  " + std::strerror(ENOENT) + "\n");
  testsupport::writeFile(runFile, "");
  EXPECT_EQ(fsort::removeTmpFile(job, 7), 0);
  EXPECT_FALSE(testsupport::fileExists(runFile));
  fsort::removeRunDir(job);
  EXPECT_EQ(dir.list(), std::vector<std::string>{});
}

// Something done to the sort's surroundings once its private folder is there: run
// before the first line is read.
std::function<void()> beforeFirstLine;

uint16_t readLineAfterAction(platform::TextReader& in, char* line, uint16_t capacity) {
  if (beforeFirstLine) std::exchange(beforeFirstLine, nullptr)();
  return fsort::defaultReadLine(in, line, capacity);
}

TEST_F(SortModule, AFailedSortRemovesItsRunFilesAndFolder) {
  // 450 lines, runs of 200: the result cannot be made when three run files have been
  // merged into two more, of which the last is left.
  platform::setHeapLimits(810, platform::kUnlimitedHeap);
  dir.write("in.txt", scrambledLines(450));
  for (int16_t quiet : {0, 1}) {
    SCOPED_TRACE(quiet);
    fsort::SortJob job = jobFor("in.txt", "no/out.txt");
    job.quiet = quiet;
    auto run = expectEndedRun([&] { fsort::sortFile(job); });
    EXPECT_EQ(run.ended, quiet == 0);
    EXPECT_EQ(dir.list(), std::vector<std::string>{"in.txt"});
    fsort::resetSortModule();
    platform::setHeapLimits(810, platform::kUnlimitedHeap);
  }
}

TEST_F(SortModule, RunFilesStayInTheirFolderWhenItsPathIsRenamedOrReplaced) {
  // A temporary directory anyone may write in, without the sticky bit: anyone may
  // rename the sort's folder there and put something else in its place. The run files
  // still go to the folder made, wherever it now is.
  std::string shared = dir.file("shared");
  fs::create_directory(shared);
  fs::permissions(shared, fs::perms::all);
  TmpEnvironment environment(Variables{{"TMP", shared}});
  fs::create_directory(dir.file("elsewhere"));
  for (bool byLink : {false, true}) {
    SCOPED_TRACE(byLink ? "replaced by a link" : "replaced by a folder");
    fsort::resetSortModule();
    platform::setHeapLimits(810, platform::kUnlimitedHeap);
    dir.write("in.txt", scrambledLines(450));
    fsort::SortJob job = jobFor("in.txt", "out.txt");
    job.readLine = readLineAfterAction;
    jobUnderWay = &job;
    job.writeLine = recordingWriteLine;  // what the path held whenever a file was begun
    filesSeen.clear();
    std::string runDir;
    beforeFirstLine = [&] {
      runDir = fsort::runFileDir(job);
      fs::rename(runDir, shared + "/moved");
      if (byLink) {
        fs::create_directory_symlink(dir.file("elsewhere"), runDir);
      } else {
        fs::create_directory(runDir);
      }
    };
    auto run = expectEndedRun([&] { EXPECT_EQ(fsort::sortFile(job), 0); });
    EXPECT_FALSE(run.ended);
    EXPECT_EQ(dir.read("out.txt"), sortedLines(450));
    ASSERT_EQ(filesSeen.size(), 6u);  // S0 to S4, then the result
    for (const auto& [name, atThePath] : filesSeen) EXPECT_TRUE(atThePath.empty()) << name;
    // The folder could not be removed where it went; what took its place is untouched.
    EXPECT_EQ(run.err,
              "Unable to delete " + runDir + "\nError = 2  " + std::strerror(ENOENT) + "\n");
    EXPECT_TRUE(fs::is_empty(shared + "/moved"));
    EXPECT_TRUE(fs::is_empty(dir.file("elsewhere")));
    EXPECT_TRUE(byLink ? fs::is_symlink(runDir) : fs::is_empty(runDir));
    fs::remove(shared + "/moved");
    fs::remove(runDir);
  }
}

TEST_F(SortModule, ALinkPlantedAmongTheRunFilesIsRefused) {
  for (bool hard : {false, true}) {
    SCOPED_TRACE(hard ? "a hard link" : "a symbolic link");
    dir.write("in.txt", "b\na\n");
    dir.write("target", "precious\n");
    fsort::SortJob job = jobFor("in.txt", "out.txt");
    job.readLine = readLineAfterAction;
    std::string runFile;
    beforeFirstLine = [&] {
      runFile = fsort::runFileName(job, 0);
      if (hard) {
        fs::create_hard_link(dir.file("target"), runFile);
      } else {
        fs::create_symlink(dir.file("target"), runFile);
      }
    };
    auto run = expectEndedRun([&] { fsort::sortFile(job); });
    EXPECT_TRUE(run.ended);
    int error = hard ? EMLINK : ELOOP;
    EXPECT_EQ(run.err, "Unable to open " + runFile + "\nError = " + std::to_string(error) + "  " +
                           std::strerror(error) + "\n");
    EXPECT_EQ(dir.read("target"), "precious\n");
    if (hard) {
      EXPECT_TRUE(fs::equivalent(runFile, dir.file("target")));
    } else {
      EXPECT_EQ(fs::read_symlink(runFile), dir.file("target"));
    }
    fs::remove_all(fs::path(runFile).parent_path());  // the link is not the sort's to remove
  }
}

TEST(HeapReport, WalksTheNearHeapBlocksInAddressOrder) {
  platform::resetHeaps();
  auto empty = expectEndedRun([] { fsort::heapDump("fsort", 973); });
  EXPECT_EQ(empty.out, "Heap dump from fsort line 973\nNear heap 65534\nOK - empty heap\n");

  void* first = platform::nearAlloc(100, 100);
  void* second = platform::nearAlloc(41, 41);
  void* third = platform::nearAlloc(10, 10);
  ASSERT_NE(third, nullptr);
  platform::nearFree(second);
  auto report = expectEndedRun([] { fsort::heapDump("fsort", 973); });
  EXPECT_EQ(report.out,
            "Heap dump from fsort line 973\n"
            "Near heap 65376\n"
            "  USED block at 1E3A:0002 of size 0X0064\n"
            "  FREE block at 1E3A:0068 of size 0X002A\n"
            "  USED block at 1E3A:0094 of size 0X000A\n"
            "OK - end of heap\n");
  platform::nearAlloc(40, 40);  // first fit: the freed block, whole
  auto reused = expectEndedRun([] { fsort::heapDump("fsort", 973); });
  EXPECT_NE(reused.out.find("  USED block at 1E3A:0068 of size 0X002A\n"), std::string::npos);
  platform::nearFree(first);
  platform::nearFree(third);
  platform::resetHeaps();
}

TEST(HeapReport, LimitsBoundBothHeaps) {
  platform::resetHeaps();
  platform::setHeapLimits(810, 300);
  EXPECT_EQ(platform::nearAlloc(809, 1), nullptr);  // 810 bytes and its header
  EXPECT_EQ(errno, ENOMEM);
  EXPECT_NE(platform::nearAlloc(807, 1), nullptr);
  EXPECT_NE(platform::farAlloc(200), nullptr);
  EXPECT_EQ(platform::farAlloc(101), nullptr);
  EXPECT_NE(platform::farAlloc(100), nullptr);
  platform::resetHeaps();
}

class TmpDirectory : public testing::Test {
 protected:
  void TearDown() override { fsort::resetSortModule(); }
  WorkingScratchDir dir;
};

TEST_F(TmpDirectory, EnvironmentChoosesTheDirectory) {
  std::string there = dir.file("there");
  fs::create_directory(there);
  struct Case {
    std::map<std::string, std::string> env;
    std::string tmpDir;
    std::string warned;  // the directory named in the warning, if any
  } cases[] = {
      {{}, "/tmp/", ""},
      {{{"TMP", there}}, there + "/", ""},
      {{{"TMP", there + "/"}}, there + "//", ""},
      {{{"tmp", there}, {"TEMP", "/nowhere"}}, there + "/", ""},
      {{{"TEMP", there}, {"temp", "/nowhere"}}, there + "/", ""},
      {{{"temp", there}}, there + "/", ""},
      {{{"TMP", "/nowhere/at/all"}, {"tmp", there}}, "", "/nowhere/at/all"},
      {{{"TMP", ""}, {"TEMP", there}}, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tmpDir + " / " + c.warned);
    TmpEnvironment environment(c.env);
    fsort::SortJob job;
    fsort::initSortJob(job);
    auto run = expectEndedRun([&] { fsort::findTmpDir(job, 1); });
    EXPECT_EQ(job.state.tmpDir, c.tmpDir);
    std::string warning = "Can't access tmp directory \"" + c.warned +
                          "\"\n"
                          "Tmp files normally go in /tmp\n"
                          "or as specified by TMP or TEMP environmental variables\n"
                          "Defaulting to current directory\n";
    EXPECT_EQ(run.err, c.tmpDir.empty() ? warning : "");
  }
}

TEST_F(TmpDirectory, QuietJobIsNotWarned) {
  TmpEnvironment environment(Variables{{"TMP", "/nowhere"}});
  fsort::SortJob job;
  fsort::initSortJob(job);
  auto run = expectEndedRun([&] { fsort::findTmpDir(job, 0); });
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(job.state.tmpDir, "");
}

TEST_F(TmpDirectory, RunFilesLiveInAPrivateDirectoryOfTheChosenOne) {
  TmpEnvironment environment(Variables{{"TMP", "/nowhere"}});
  fsort::SortJob job;
  fsort::initSortJob(job);
  auto run = expectEndedRun([&] { fsort::chooseTmpDir(job); });
  std::string runDir = fsort::runFileDir(job);
  ASSERT_EQ(runDir.size(), 11u);
  EXPECT_EQ(runDir.substr(0, 5), "fsort");
  EXPECT_EQ(fs::status(runDir).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_EQ(fsort::runFileName(job, 0), runDir + "/S0.TMP");
  EXPECT_EQ(fsort::runFileName(job, 10), runDir + "/Sa.TMP");
  EXPECT_EQ(fsort::runFileName(job, 26), runDir + "/S1a.TMP");
  EXPECT_EQ(fsort::runFileName(job, 65535), runDir + "/Sffff.TMP");
  fsort::removeRunDir(job);
  EXPECT_EQ(dir.list(), std::vector<std::string>{});
}

TEST_F(TmpDirectory, PrivateDirectoryThatCannotBeMadeEndsTheRun) {
  // Any existing path passes the status query, but no directory can be made in a file.
  dir.write("plain", "");
  std::string plain = dir.file("plain");
  TmpEnvironment environment(Variables{{"TMP", plain}});
  fsort::SortJob job;
  fsort::initSortJob(job);
  auto run = expectEndedRun([&] { fsort::chooseTmpDir(job); });
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(run.err, "Unable to open " + plain + "/fsortXXXXXX\nError = 20  " +
                         std::strerror(ENOTDIR) + "\n");
}

}  // namespace
