// Runs in hostile surroundings: a temporary directory that is a file, cannot be
// written or has a very long name; a folder, a symbolic or hard link or a FIFO planted
// at each name the run creates, and frame files that are not regular files; and a full
// disk at every stage: the first page, a later chart, the notes, the sort's runs,
// merges and result, and the index page, and every file of the run on a device that
// takes no byte. A failure ends the run with its message and status 255, no index
// page is claimed, the pages written before it stay intact, and what was planted
// stays as it was. ged2paf under a memory limit of 300 MiB on inputs larger than
// that (a GEDZIP package that inflates far, a large file, a line far longer than
// any standard allows) ends cleanly with its summary or a refusal; a huge file of
// zero bytes is refused from its first bytes; a full disk names the file and why.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#ifdef GED2PAF_WITH_LIBZIP
#include <zip.h>
#endif
#include <sys/mount.h>

#include <fstream>

#include "fsort/fsort.h"
#include "fsort/fsort_internal.h"
#include "paf/paf_writer.h"
#include "platform/heaps.h"
#include "support/bounded_run.h"
#include "support/e2e.h"
#include "support/in_process.h"
#include "support/paf_fixture.h"

namespace {

namespace fs = std::filesystem;
using testsupport::BoundedOptions;
using testsupport::BoundedRun;
using testsupport::Person;
using testsupport::ScratchDir;

const std::vector<std::string> kNotes = {"-r", "1", "-n", "1"};

struct Folder {
  ScratchDir dir;
  explicit Folder(const paf::PafWriter& w) {
    dir.writeSimpleFrames();
    testsupport::writeDatabase(w, dir);
  }
  BoundedRun run(const std::vector<std::string>& args, const BoundedOptions& options = {}) {
    return testsupport::runBounded(dir, args, options);
  }
};

// The run of the same database without any fault.
BoundedRun cleanRun(const paf::PafWriter& w, const std::vector<std::string>& args) {
  Folder folder(w);
  BoundedRun run = folder.run(args);
  EXPECT_EQ(run.result.status, 0) << run.result.err;
  return run;
}

void expectEndedWith(const BoundedRun& run, const std::string& err) {
  EXPECT_EQ(run.result.status, 255);
  EXPECT_EQ(run.result.err, err);
}

// Pages finished before the failure are those of the clean run; a page being
// written stays as far as it got; the index page is not claimed unless it was the
// page being written.
void expectPagesIntact(const BoundedRun& run, const BoundedRun& clean,
                       const std::vector<std::string>& finished, const std::string& failing = "") {
  for (const std::string& name : finished) {
    ASSERT_TRUE(run.pages.count(name)) << name;
    EXPECT_EQ(run.pages.at(name), clean.pages.at(name)) << name;
  }
  if (run.pages.count(failing)) {
    const std::string& cut = run.pages.at(failing);
    EXPECT_EQ(clean.pages.at(failing).substr(0, cut.size()), cut) << failing;
  }
  if (failing != "ped_ndx.html") {
    EXPECT_FALSE(run.pages.count("ped_ndx.html"));
  }
}

TEST(HostileSurroundings, TmpThatIsAFileOrCannotBeWrittenEndsTheSort) {
  paf::PafWriter w = testsupport::twoChartFamily();
  BoundedRun clean = cleanRun(w, kNotes);
  ScratchDir other;
  other.write("plain", "");
  std::string unwritable = other.file("locked");
  fs::create_directory(unwritable);
  if (geteuid() == 0) {
    // Root writes in any folder of its own; /sys takes no new folder from anyone.
    if (!fs::exists("/sys")) GTEST_SKIP() << "no /sys on this host";
    unwritable = "/sys";
  } else {
    fs::permissions(unwritable, fs::perms::owner_read | fs::perms::owner_exec);
  }
  struct Case {
    std::string tmp;
    std::string err;
  } cases[] = {
      {other.file("plain"),
       "Unable to open " + other.file("plain") + "/fsortXXXXXX\nError = 20  Not a directory\n"},
      {unwritable, "Unable to open " + unwritable +
                       "/fsortXXXXXX\nError = " + std::to_string(geteuid() == 0 ? EPERM : EACCES) +
                       "  " + std::strerror(geteuid() == 0 ? EPERM : EACCES) + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tmp);
    Folder folder(w);
    BoundedRun run = folder.run(kNotes, {{{"TMP", c.tmp}}});
    expectEndedWith(run, c.err);
    expectPagesIntact(run, clean, {"ped_001.html", "ped_002.html"});
  }
}

TEST(HostileSurroundings, VeryLongTmpNames) {
  paf::PafWriter w = testsupport::twoChartFamily();
  BoundedRun clean = cleanRun(w, kNotes);
  // An existing folder whose name is far longer than 128 characters works.
  ScratchDir deep;
  std::string longDir = deep.path();
  while (longDir.size() < 400) longDir += "/" + std::string(60, 'd');
  fs::create_directories(longDir);
  Folder inDeep(w);
  BoundedRun run = inDeep.run(kNotes, {{{"TMP", longDir}}});
  EXPECT_EQ(run.result.status, 0) << run.result.err;
  EXPECT_EQ(run.pages, clean.pages);
  EXPECT_TRUE(run.leftOver.empty());
  EXPECT_TRUE(fs::is_empty(longDir));

  // A name too long for the host cannot be reached: the current folder is used.
  std::string tooLong = "/" + std::string(5000, 'x');
  Folder inCurrent(w);
  BoundedRun fallback = inCurrent.run(kNotes, {{{"TMP", tooLong}}});
  EXPECT_EQ(fallback.result.status, 0);
  EXPECT_EQ(fallback.result.err, "Can't access tmp directory \"" + tooLong +
                                     "\"\nTmp files normally go in /tmp\nor as specified by "
                                     "TMP or TEMP environmental variables\nDefaulting to "
                                     "current directory\n");
  EXPECT_EQ(fallback.pages, clean.pages);
  EXPECT_TRUE(fallback.leftOver.empty());
}

// What a test plants at a name the run creates.
enum class Planted { kFolder, kLinkToAFile, kLinkToNowhere, kFifo, kHardLink };

struct PlantedCase {
  Planted kind;
  const char* what;
  int openError;  // the error of the open, as the sort reports it
};

const PlantedCase kPlanted[] = {
    {Planted::kFolder, "a folder", EISDIR},
    {Planted::kLinkToAFile, "a link to a file", ELOOP},
    {Planted::kLinkToNowhere, "a link to nowhere", ELOOP},
    {Planted::kFifo, "a FIFO", ENXIO},
    {Planted::kHardLink, "a hard link to a file", EMLINK},
};

constexpr const char* kTargetBytes = "a file of someone else's\n";

// Plants it at name; a link leads to target (made for a link to a file).
void plant(Planted kind, const std::string& name, const std::string& target) {
  switch (kind) {
    case Planted::kFolder: fs::create_directory(name); break;
    case Planted::kLinkToAFile: testsupport::writeFile(target, kTargetBytes); [[fallthrough]];
    case Planted::kLinkToNowhere: fs::create_symlink(target, name); break;
    case Planted::kFifo: ASSERT_EQ(mkfifo(name.c_str(), 0600), 0); break;
    case Planted::kHardLink:
      testsupport::writeFile(target, kTargetBytes);
      fs::create_hard_link(target, name);
      break;
  }
}

// The planted thing is there as it was planted, a link's target as it was.
void expectUntouched(Planted kind, const std::string& name, const std::string& target) {
  fs::file_status status = fs::symlink_status(name);
  switch (kind) {
    case Planted::kFolder:
      EXPECT_TRUE(fs::is_directory(status) && fs::is_empty(name)) << name;
      break;
    case Planted::kLinkToAFile:
    case Planted::kLinkToNowhere:
      ASSERT_TRUE(fs::is_symlink(status)) << name;
      EXPECT_EQ(fs::read_symlink(name), target);
      if (kind == Planted::kLinkToAFile) {
        EXPECT_EQ(testsupport::readFile(target), kTargetBytes);
      } else {
        EXPECT_FALSE(fs::exists(fs::symlink_status(target))) << "made at the link's end";
      }
      break;
    case Planted::kFifo: EXPECT_TRUE(fs::is_fifo(status)) << name; break;
    case Planted::kHardLink:
      ASSERT_TRUE(fs::is_regular_file(status)) << name;
      EXPECT_TRUE(fs::equivalent(name, target)) << name;
      EXPECT_EQ(fs::hard_link_count(target), 2u);
      EXPECT_EQ(testsupport::readFile(target), kTargetBytes);
      break;
  }
}

TEST(HostileSurroundings, PlantedFilesAtTheNamesTheRunCreates) {
  // A folder, a symbolic or hard link or a FIFO in the place of a file the run creates
  // is refused like a file that cannot be created, with that file's message, also for
  // root; nothing is written through it, it stays, and so does a link's target.
  paf::PafWriter w = testsupport::twoChartFamily();
  BoundedRun clean = cleanRun(w, kNotes);
  struct Case {
    const char* name;
    std::string out;  // a message on standard output, or empty
    std::string err;  // the sort's message is followed by the error of the open
    std::vector<std::string> finished;
  } cases[] = {
      {"ped_001.html", "", "Unable to open output file ped_001.html. Aborting\n", {}},
      {"contfile.$$$", "Unable to open tmp file contfile.$$$\n", "", {}},
      {"rin_file.$$$", "Unable to add to tmp file rin_file.$$$\n", "", {}},
      {"index.$$$", "", "Unable to open temporary index file. Aborting\n", {}},
      {"notes.$$$", "", "Unable to open temporary note file. Aborting\n", {}},
      {"ped_002.html", "", "Unable to open output file ped_002.html. Aborting\n", {"ped_001.html"}},
      {"temp2.$$$", "", "Unable to open temp2.$$$\n", {"ped_001.html", "ped_002.html"}},
      {"ped_ndx.html",
       "",
       "Unable to open output file ped_ndx.html. Aborting\n",
       {"ped_001.html", "ped_002.html"}},
  };
  for (const PlantedCase& planted : kPlanted) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(planted.what) + " at " + c.name);
      Folder folder(w);
      ScratchDir elsewhere;
      std::string name = folder.dir.file(c.name);
      std::string target = elsewhere.file("target");
      plant(planted.kind, name, target);
      BoundedRun run = folder.run(kNotes);
      std::string err = c.err;
      if (std::string(c.name) == "temp2.$$$") {
        err += "Error = " + std::to_string(planted.openError) + "  " +
               std::strerror(planted.openError) + "\n";
      }
      expectEndedWith(run, err);
      if (!c.out.empty()) {
        EXPECT_NE(run.result.out.find(c.out), std::string::npos) << run.result.out;
      }
      if (planted.kind == Planted::kHardLink) run.pages.erase(c.name);  // the planted file
      expectPagesIntact(run, clean, c.finished, c.name);
      expectUntouched(planted.kind, name, target);
    }
  }
}

TEST(HostileSurroundings, AFrameFileThatIsNotARegularFileIsRefused) {
  // A FIFO would block the run, a folder would yield nothing: both are refused like a
  // frame file that is missing, and the run ends at once.
  paf::PafWriter w = testsupport::twoChartFamily();
  BoundedRun clean = cleanRun(w, kNotes);
  struct Case {
    const char* name;
    std::vector<std::string> finished;
  } cases[] = {
      {"ped_hdr.txt", {}}, {"ped_tail.txt", {}}, {"ndx_hdr.txt", {"ped_001.html", "ped_002.html"}}};
  for (Planted kind : {Planted::kFifo, Planted::kFolder}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      Folder folder(w);
      fs::remove(folder.dir.file(c.name));
      plant(kind, folder.dir.file(c.name), "");
      BoundedRun run = folder.run(kNotes, {{}, -1, 20});
      expectEndedWith(run, std::string("Unable to open input file ") + c.name + ". Aborting\n");
      expectPagesIntact(run, clean, c.finished,
                        c.finished.empty() ? "ped_001.html" : "ped_ndx.html");
    }
  }
}

TEST(HostileSurroundings, WorkFilesLeftBehindHoldWhatTheRunHadWritten) {
  // The placements, the queue and the chart's notes are held in memory; a fatal error
  // (here the second page cannot be made) leaves the files as if every write had gone
  // straight to them: chart 1's placements, its one queued chart and its notes.
  Folder folder(testsupport::twoChartFamily());
  fs::create_directory(folder.dir.file("ped_002.html"));
  BoundedRun run = folder.run(kNotes);
  expectEndedWith(run, "Unable to open output file ped_002.html. Aborting\n");
  std::string slots = folder.dir.read("rin_file.$$$");
  ASSERT_EQ(slots.size(), 4u * 12u);
  EXPECT_EQ(slots.substr(4, 4), std::string("\x01\x00\x00\x01", 4));   // John at 1
  EXPECT_EQ(slots.substr(24, 4), std::string("\x01\x00\x07\x01", 4));  // Ned at 8
  EXPECT_EQ(slots.substr(4 * 8), std::string(16, '\0'));               // beyond chart 1
  // Ned (6) and his wife (7) on chart 2, from position 8 of chart 1, generation 5.
  EXPECT_EQ(folder.dir.read("contfile.$$$"),
            std::string("\x06\x00\x07\x00\x02\x00\x08\x00\x01\x00\x05\x00", 12));
  std::string notes = folder.dir.read("notes.$$$");
  EXPECT_EQ(notes.substr(0, 34), "\nJohn Lee [1]\n  John's note line 0");
  EXPECT_EQ(notes.find("[2]"), std::string::npos);  // his father has no notes
}

TEST(HostileSurroundings, ReadOnlyCurrentFolder) {
  if (geteuid() == 0 && !testsupport::canRunUnprivileged()) {
    GTEST_SKIP() << "running as root without setpriv: a read-only folder stays writable";
  }
  Folder readOnly(testsupport::twoChartFamily());
  BoundedOptions unprivileged;
  unprivileged.unprivileged = true;
  // Everyone may read and enter the folder; only its owner may write, and the run
  // is not its owner.
  fs::permissions(readOnly.dir.path(), fs::perms::owner_all | fs::perms::group_read |
                                           fs::perms::group_exec | fs::perms::others_read |
                                           fs::perms::others_exec);
  BoundedRun run = readOnly.run(kNotes, unprivileged);
  expectEndedWith(run, "Unable to open output file ped_001.html. Aborting\n");
  EXPECT_TRUE(run.pages.empty());
}

TEST(HostileSurroundings, FullDiskDuringTheChartsAndTheIndexPage) {
  // The limit holds for every file of the run: each case picks one that reaches the
  // file aimed at while every file written before it stays below.
  struct Case {
    const char* stage;
    paf::PafWriter w;
    long limit;
    const char* failing;
    std::vector<std::string> finished;
    size_t indexHeader = 0;
  };
  std::vector<Case> cases;
  cases.push_back({"first page", testsupport::twoChartFamily(), 2000, "ped_001.html", {}});
  cases.push_back(
      {"a later chart", testsupport::twoChartFamily(), 0, "ped_002.html", {"ped_001.html"}});
  // A chart's notes stay in memory up to 1 MB: a full disk meets them in the page;
  // beyond that in "notes.$$$", which gets all of them before the page does.
  cases.push_back({"the notes", testsupport::twoChartFamily(600), 9000, "ped_001.html", {}});
  cases.push_back(
      {"notes beyond 1 MB", testsupport::twoChartFamily(60000), 1100000, "notes.$$$", {}});
  cases.push_back({"the index page",
                   testsupport::twoChartFamily(),
                   0,
                   "ped_ndx.html",
                   {"ped_001.html", "ped_002.html"},
                   100000});
  for (Case& c : cases) {
    SCOPED_TRACE(c.stage);
    Folder reference(c.w);
    if (c.indexHeader != 0) reference.dir.write("ndx_hdr.txt", std::string(c.indexHeader, 'h'));
    BoundedRun clean = reference.run(kNotes);
    ASSERT_EQ(clean.result.status, 0);
    if (c.limit == 0) {
      // Just below the page that is aimed at, above every other file.
      c.limit = static_cast<long>(clean.pages.at(c.failing).size()) - 100;
    }
    for (const std::string& name : c.finished) {
      ASSERT_LT(static_cast<long>(clean.pages.at(name).size()), c.limit) << name;
    }
    Folder folder(c.w);
    if (c.indexHeader != 0) folder.dir.write("ndx_hdr.txt", std::string(c.indexHeader, 'h'));
    BoundedRun run = folder.run(kNotes, {{}, c.limit});
    expectEndedWith(run, std::string("Unable to write output file ") + c.failing + ". Aborting\n");
    expectPagesIntact(run, clean, c.finished, c.failing);
  }
}

TEST(HostileSurroundings, FullDeviceForEveryFileOfTheRun) {
  // Each file the run writes in its folder in turn on a device where every write
  // fails, through the programs' open hook (the sort's run files are below, in
  // process). The continuation queue and the chart's notes are held in memory and
  // written only when a fatal error leaves them behind, so a run whose queue or notes
  // file alone is on a full device completes.
  paf::PafWriter w = testsupport::twoChartFamily();
  BoundedRun clean = cleanRun(w, kNotes);
  const std::vector<std::string> both = {"ped_001.html", "ped_002.html"};
  struct Case {
    const char* name;
    std::vector<std::string> finished;
  } cases[] = {{"ped_001.html", {}}, {"rin_file.$$$", {}}, {"ped_002.html", {both[0]}},
               {"index.$$$", both},  {"temp2.$$$", both},  {"ped_ndx.html", both}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Folder folder(w);
    if (!testsupport::FullDeviceFor::available()) GTEST_SKIP() << "no /dev/full";
    BoundedRun run = folder.run(kNotes, {{testsupport::openHook("full", c.name)}});
    expectEndedWith(run, std::string("Unable to write output file ") + c.name + ". Aborting\n");
    expectPagesIntact(run, clean, c.finished, c.name);
  }
  for (const char* held : {"contfile.$$$", "notes.$$$"}) {
    SCOPED_TRACE(held);
    Folder folder(w);
    if (!testsupport::FullDeviceFor::available()) GTEST_SKIP() << "no /dev/full";
    BoundedRun run = folder.run(kNotes, {{testsupport::openHook("full", held)}});
    EXPECT_EQ(run.result.status, 0) << run.result.err;
    EXPECT_EQ(run.pages, clean.pages);
    EXPECT_TRUE(run.leftOver.empty());
  }
}

// Writes that reach the limit fail (and do not stop the process) while the object
// lives.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{bytes, saved_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
  }

 private:
  rlimit saved_{};
  void (*previous_)(int) = nullptr;
};

TEST(HostileSurroundings, FullDiskDuringTheSortsRunsAndMerges) {
  // 450 lines of 10 bytes in runs of 200 lines: run files of 2000, 2000 and 500
  // bytes, the first merge 4000 bytes.
  struct Case {
    const char* stage;
    rlim_t limit;
    const char* failing;
  } cases[] = {{"runs", 1500, "S0.TMP"}, {"merges", 3000, "S3.TMP"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    testsupport::WorkingScratchDir dir;
    std::string input;
    for (int i = 0; i < 450; ++i) input += "line " + std::to_string(1000 + (i * 7919) % 450) + "\n";
    dir.write("in.txt", input);
    setenv("TMP", dir.path().c_str(), 1);
    fsort::resetSortModule();
    platform::setHeapLimits(810, platform::kUnlimitedHeap);
    fsort::SortJob job;
    fsort::initSortJob(job);
    std::strcpy(job.inName, "in.txt");
    std::strcpy(job.outName, "out.txt");
    testsupport::EndedRun ended = testsupport::expectEndedRun([&] {
      FileSizeLimit limit(c.limit);
      fsort::sortFile(job);
    });
    platform::closeAllFiles();
    fsort::resetSortModule();
    unsetenv("TMP");
    EXPECT_TRUE(ended.ended);
    // The run files live in the sort's private folder under TMP.
    std::string start = "Unable to write output file " + dir.path() + "/fsort";
    std::string end = std::string("/") + c.failing + ". Aborting\n";
    EXPECT_EQ(ended.err.substr(0, start.size()), start) << ended.err;
    ASSERT_GE(ended.err.size(), end.size());
    EXPECT_EQ(ended.err.substr(ended.err.size() - end.size()), end) << ended.err;
    // No result, and the run files are gone with their folder.
    EXPECT_EQ(dir.list(), std::vector<std::string>{"in.txt"});
  }
}

#ifdef GED2PAF_BIN

// The memory ged2paf is given in these runs: less than any of their inputs.
constexpr long kMemoryLimit = 300L * 1024 * 1024;

// ged2paf run in the folder under the memory limit (AddressSanitizer reserves far
// more than that for itself: there the run has no limit).
testsupport::RunResult runLimitedGed2paf(const ScratchDir& dir,
                                         const std::vector<std::string>& args,
                                         std::map<std::string, std::string> env = {},
                                         long limit = kMemoryLimit) {
  testsupport::RunSpec command;
  command.program = GED2PAF_BIN;
  command.args = args;
  command.workDir = dir.path();
  command.setEnv = std::move(env);
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
  command.addressSpaceLimit = limit;
#else
  (void)limit;
#endif
  return testsupport::runProgram(command);
}

// A GEDCOM file: the header, one individual, then the same lines again and again
// until there are at least size bytes.
class RepeatedGedcom {
 public:
  RepeatedGedcom(std::string head, std::string repeated, size_t size)
      : head_(std::move(head)),
        repeated_(std::move(repeated)),
        count_((size - head_.size()) / repeated_.size() + 1) {}
  size_t size() const { return head_.size() + count_ * repeated_.size() + 7; }
  size_t count() const { return count_; }
  // The bytes from offset on, into buffer; how many.
  size_t read(size_t offset, char* buffer, size_t length) const {
    size_t done = 0;
    while (done < length && offset < size()) {
      std::string_view part = partAt(offset);
      size_t n = std::min(part.size(), length - done);
      std::memcpy(buffer + done, part.data(), n);
      done += n;
      offset += n;
    }
    return done;
  }
  void writeTo(const std::string& path) const {
    std::ofstream out(path, std::ios::binary);
    out << head_;
    for (size_t i = 0; i < count_; ++i) out << repeated_;
    out << "0 TRLR\n";
  }

 private:
  std::string_view partAt(size_t offset) const {
    if (offset < head_.size()) return std::string_view(head_).substr(offset);
    offset -= head_.size();
    if (offset < count_ * repeated_.size()) {
      return std::string_view(repeated_).substr(offset % repeated_.size());
    }
    return std::string_view("0 TRLR\n").substr(offset - count_ * repeated_.size());
  }
  std::string head_, repeated_;
  size_t count_;
};

const char* const kOnePerson = "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Ann /Lee/\n";

// A GEDCOM file of individuals each born at a place of his own, its value nearly as
// long as a line may be ("00000001 xxx...").
class LongPlaces {
 public:
  explicit LongPlaces(size_t people) : people_(people) {}
  size_t size() const { return kHead.size() + people_ * kRecordSize + kTrailer.size(); }
  size_t read(size_t offset, char* buffer, size_t length) const {
    size_t done = 0;
    for (; done < length && offset < size(); ++done, ++offset) buffer[done] = byteAt(offset);
    return done;
  }

 private:
  static constexpr std::string_view kHead = "0 HEAD\n1 CHAR UTF-8\n";
  static constexpr std::string_view kRecordHead = "0 INDI\n1 BIRT\n2 PLAC ";
  static constexpr std::string_view kTrailer = "0 TRLR\n";
  static constexpr size_t kNumberSize = 8, kRecordSize = 1000 * 1000;
  char byteAt(size_t offset) const {
    if (offset < kHead.size()) return kHead[offset];
    offset -= kHead.size();
    if (offset >= people_ * kRecordSize) return kTrailer[offset - people_ * kRecordSize];
    size_t person = offset / kRecordSize, at = offset % kRecordSize;
    if (at < kRecordHead.size()) return kRecordHead[at];
    at -= kRecordHead.size();
    if (at < kNumberSize) {
      std::string number = std::to_string(person + 100000000);
      return number[number.size() - kNumberSize + at];
    }
    return at + kRecordHead.size() + 1 == kRecordSize ? '\n' : 'x';
  }
  size_t people_;
};

#ifdef GED2PAF_WITH_LIBZIP
// A GEDZIP package whose gedcom.ged is the file, deflated as libzip reads it from
// the function, never whole in memory.
template <class Gedcom>
struct ZipFeed {
  const Gedcom* gedcom;
  size_t offset = 0;
};

template <class Gedcom>
zip_int64_t feedGedcom(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
  auto* feed = static_cast<ZipFeed<Gedcom>*>(state);
  switch (command) {
    case ZIP_SOURCE_OPEN: feed->offset = 0; return 0;
    case ZIP_SOURCE_READ: {
      size_t got = feed->gedcom->read(feed->offset, static_cast<char*>(data), length);
      feed->offset += got;
      return static_cast<zip_int64_t>(got);
    }
    case ZIP_SOURCE_CLOSE: return 0;
    case ZIP_SOURCE_STAT: {
      auto* status = static_cast<zip_stat_t*>(data);
      zip_stat_init(status);
      status->size = feed->gedcom->size();
      status->valid |= ZIP_STAT_SIZE;
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR: return 2 * sizeof(int);
    case ZIP_SOURCE_FREE: return 0;
    case ZIP_SOURCE_SUPPORTS:
      return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                            ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default: return -1;
  }
}

template <class Gedcom>
void writeGedzip(const std::string& path, const Gedcom& gedcom) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(archive, nullptr);
  ZipFeed<Gedcom> feed{&gedcom};
  zip_source_t* source = zip_source_function(archive, feedGedcom<Gedcom>, &feed);
  zip_int64_t index = zip_file_add(archive, "gedcom.ged", source, 0);
  ASSERT_GE(index, 0);
  zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 1);
  ASSERT_EQ(zip_close(archive), 0);
}
#endif

// A package whose gedcom.ged inflates to 320 MB, more than the memory the run has:
// it is read through as it inflates and refused for what a database cannot hold.
TEST(HostileInput, AGedzipPackageThatInflatesBeyondTheMemoryIsReadThrough) {
#ifndef GED2PAF_WITH_LIBZIP
  GTEST_SKIP() << "ged2paf is built without libzip";
#else
  ScratchDir dir;
  RepeatedGedcom gedcom(kOnePerson, "0 INDI\n1 NAME Bob /Lee/\n1 NOTE one more\n",
                        320u * 1000 * 1000);
  writeGedzip(dir.file("bomb.gdz"), gedcom);
  ASSERT_LT(fs::file_size(dir.file("bomb.gdz")), 4u * 1000 * 1000);  // 80 times smaller
  testsupport::RunResult run = runLimitedGed2paf(dir, {"bomb.gdz", "db"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "ged2paf: bomb.gdz is refused: the file holds " +
                         std::to_string(gedcom.count() + 1) +
                         " individuals; a PAF database holds at most 65,535; nothing was written; "
                         "pedsite publishes such a file as a web site (pedsite FILE OUTDIR)\n");
  EXPECT_EQ(dir.list(), std::vector<std::string>{"bomb.gdz"});
#endif
}

// A place read once is kept to be given again, but not one of a MB: 400 of them, each
// of its own, inflating to 400 MB, convert within the limit.
TEST(HostileInput, LongPlacesAreNotKept) {
#ifndef GED2PAF_WITH_LIBZIP
  GTEST_SKIP() << "ged2paf is built without libzip";
#else
  ScratchDir dir;
  LongPlaces gedcom(400);
  writeGedzip(dir.file("places.gdz"), gedcom);
  testsupport::RunResult run = runLimitedGed2paf(dir, {"places.gdz", "db"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_NE(run.out.find("  Individuals:                 400\n"), std::string::npos) << run.out;
#endif
}

// A file of 128 MB (the whole of it in memory, and a tree of its lines, would take
// three times that) converts within the limit: the lines it only reads are not kept.
TEST(HostileInput, ALargeFileConvertsWithinTheMemoryLimit) {
  ScratchDir dir;
  RepeatedGedcom gedcom(std::string(kOnePerson) + "0 @S1@ SOUR\n",
                        "1 TEXT a line of a source, read and not kept\n", 128u * 1000 * 1000);
  gedcom.writeTo(dir.file("large.ged"));
  testsupport::RunResult run = runLimitedGed2paf(dir, {"large.ged", "db"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_NE(run.out.find("  Individuals:                 1\n"), std::string::npos) << run.out;
  EXPECT_TRUE(dir.exists("db/indiv2.dat"));
  fs::remove(dir.file("large.ged"));
}

// A file large enough to be read in parts on threads: individuals with names,
// events, notes and families, 60,000 of each, about 24 MB.
std::string familyFileInParts() {
  std::string text = "0 HEAD\n1 CHAR UTF-8\n";
  for (int i = 1; i <= 60000; ++i) {
    std::string n = std::to_string(i);
    text += "0 @I" + n + "@ INDI\n1 NAME Given" + n + " /Surname" + std::to_string(i % 97) +
            "/\n1 SEX " + (i % 2 ? "M" : "F") + "\n1 BIRT\n2 DATE " + std::to_string(1 + i % 28) +
            " MAR " + std::to_string(1700 + i % 250) + "\n2 PLAC Town " + std::to_string(i % 500) +
            ", Shire\n1 NOTE A note on him, long enough to be wrapped over the lines of a record "
            "of the notes file, and then some more words to fill it.\n2 CONT Another line.\n"
            "2 CONT And a third line, which tells where he lived and what he did.\n"
            "1 FAMS @F" +
            n + "@\n0 @F" + n + "@ FAM\n1 HUSB @I" + n + "@\n1 CHIL @I" + std::to_string(i + 1) +
            "@\n";
  }
  return text + "0 TRLR\n";
}

// Reading in parts that cannot get its memory gives it back and reads in one
// reading: at the least limit of the address space (in steps of 2 MiB) at which one
// reading converts the file, and at limits above it, the run in parts converts it too,
// to the same database. (Under the sanitizers, which reserve far more than that for
// themselves, only the database is compared.)
TEST(HostileInput, ReadingInPartsUnderAMemoryLimitPassesWhereOneReadingDoes) {
  ScratchDir dir;
  dir.write("family.ged", familyFileInParts());
  const std::map<std::string, std::string> oneReading = {{"GED2PAF_THREADS", "1"}};
  testsupport::RunResult reference = runLimitedGed2paf(dir, {"family.ged", "one"}, oneReading, -1);
  ASSERT_EQ(reference.status, 0) << reference.err;
  std::string summaryInParts = reference.out;
  size_t folder = summaryInParts.find("database in one\n");
  ASSERT_NE(folder, std::string::npos) << summaryInParts;
  summaryInParts.replace(folder, 15, "database in parts");
  auto expectSameDatabase = [&](const std::string& folder) {
    for (const char* name : {"name2.dat", "indiv2.dat", "marr2.dat", "notes2.dat", "namadd2.dat"}) {
      EXPECT_EQ(dir.read(folder + "/" + name), dir.read(std::string("one/") + name)) << name;
    }
  };
  long least = 16L << 20;
  std::vector<long> above = {0, 2, 4, 8, 16, 32, 64, 128, 256};  // MiB
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
  for (;; least += 2L << 20) {
    ASSERT_LT(least, 1L << 30) << "one reading converts the file under no limit tried";
    fs::remove_all(dir.file("limited"));
    if (runLimitedGed2paf(dir, {"family.ged", "limited"}, oneReading, least).status == 0) break;
  }
#else
  above = {0};
#endif
  for (long more : above) {
    long limit = least + (more << 20);
    SCOPED_TRACE(std::to_string(limit >> 20) + " MiB");
    fs::remove_all(dir.file("parts"));
    testsupport::RunResult run = runLimitedGed2paf(dir, {"family.ged", "parts"}, {}, limit);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, summaryInParts);
    expectSameDatabase("parts");
  }
  fs::remove(dir.file("family.ged"));
}

// A line of 64 MB is read through and reported, and the lines after it are read.
TEST(HostileInput, ALineFarLongerThanTheStandardIsReadThroughWithoutBeingHeld) {
  ScratchDir dir;
  {
    std::ofstream out(dir.file("long.ged"), std::ios::binary);
    out << "0 HEAD\n0 @I1@ INDI\n1 NOTE ";
    const std::string block(1 << 20, 'x');
    for (int i = 0; i < 64; ++i) out << block;
    out << "\n1 NAME Ann /Lee/\n1 NOTE after the long line\n0 TRLR\n";
  }
  testsupport::RunResult run = runLimitedGed2paf(dir, {"long.ged", "db"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "ged2paf: long.ged line 3: line too long; line skipped\n");
  EXPECT_NE(run.out.find("  Malformed lines skipped:     1\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("  Individuals with notes:      1\n"), std::string::npos) << run.out;
  fs::remove(dir.file("long.ged"));
}

// Zero bytes, 64 GiB of them in a sparse file that takes no disk: refused from the
// first bytes (reading them through would take minutes). An empty file, and one of
// blanks, are refused as empty.
TEST(HostileInput, AFileOfZeroBytesIsRefusedAtOnce) {
  ScratchDir dir;
  { std::ofstream create(dir.file("zeros.ged")); }
  ASSERT_EQ(truncate(dir.file("zeros.ged").c_str(), 64LL << 30), 0);
  dir.write("blank.ged", std::string(1000, ' ') + "\n\r\n");
  const std::pair<const char*, const char*> cases[] = {
      {"zeros.ged", "it is not a GEDCOM file (it does not begin with \"0 HEAD\")"},
      {"blank.ged", "the file is empty"}};
  for (const auto& [name, why] : cases) {
    SCOPED_TRACE(name);
    testsupport::RunResult run = runLimitedGed2paf(dir, {name, "db"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              std::string("ged2paf: ") + name + " is refused: " + why + "; nothing was written\n");
  }
  EXPECT_FALSE(dir.exists("db"));
}

// A write that fails names the file and why, and leaves neither the database nor a
// temporary file: on a device that takes no byte (the open hook), and, when the run
// may mount one, on a file system too small for the database.
TEST(HostileInput, AFullDiskNamesTheFileAndWhy) {
  if (!testsupport::FullDeviceFor::available()) GTEST_SKIP() << "no /dev/full";
  ScratchDir dir;
  std::string gedcom = "0 HEAD\n";
  for (int i = 0; i < 200; ++i) gedcom += "0 INDI\n1 NAME P" + std::to_string(i) + " /Q/\n";
  dir.write("family.ged", gedcom);
  auto [hook, value] = testsupport::openHook("full", "indiv2.dat.ged2paf-tmp");
  testsupport::RunResult full = runLimitedGed2paf(dir, {"family.ged", "db"}, {{hook, value}});
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.out, "");
  EXPECT_EQ(full.err,
            "ged2paf: cannot write the database into db: db/indiv2.dat.ged2paf-tmp: No space "
            "left on device\n");
  EXPECT_TRUE(fs::is_empty(dir.file("db")));

  fs::create_directory(dir.file("small"));
  if (mount("tmpfs", dir.file("small").c_str(), "tmpfs", 0, "size=12k") != 0) {
    GTEST_SKIP() << "cannot mount a tmpfs here (not root?)";
  }
  testsupport::RunResult small = runLimitedGed2paf(dir, {"family.ged", "small"});
  bool leftEmpty = fs::is_empty(dir.file("small"));
  umount2(dir.file("small").c_str(), MNT_DETACH);
  EXPECT_TRUE(leftEmpty);
  EXPECT_EQ(small.status, 1);
  EXPECT_NE(small.err.find("ged2paf: cannot write the database into small: small/"),
            std::string::npos)
      << small.err;
  EXPECT_NE(small.err.find(".ged2paf-tmp: No space left on device\n"), std::string::npos)
      << small.err;
}

#endif

}  // namespace
