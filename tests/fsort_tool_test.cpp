// The fsort tool as a process: its output against LC_ALL=C sort on seeded inputs of
// many shapes (with heap limits that make hundreds of runs), lines longer than the
// capacity cut into pieces, the failures with their messages on their streams (an
// input that is a folder or a FIFO, a result that is a link among them), the
// temporary-directory warning, and a full disk. Nothing may be left behind.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "support/e2e.h"

namespace {

using testsupport::RunResult;
using testsupport::RunSpec;
using testsupport::ScratchDir;

const std::string kFsort = std::string(TOOLS_DIR) + "/fsort";

// Runs the tool in dir with its run files under dir/tmp.
RunResult runFsort(const ScratchDir& dir, const std::vector<std::string>& args,
                   long fileSizeLimit = -1) {
  RunSpec command;
  command.program = kFsort;
  command.args = args;
  command.workDir = dir.path();
  // All four names are cleared so that a temporary folder set in the caller's environment can't
  // take the place of dir/tmp, where the tests look for leftovers.
  command.unsetEnv = {"TMP", "tmp", "TEMP", "temp"};
  command.setEnv = {{"TMP", dir.file("tmp")}};
  command.fileSizeLimit = fileSizeLimit;
  return testsupport::runProgram(command);
}

// The reference result for in.txt. LC_ALL=C makes sort compare plain bytes, whatever locale the
// tests run under. A failing sort is recorded as a test failure, yet its output is still returned
// and compared.
std::string systemSort(const ScratchDir& dir, bool unique) {
  RunSpec command;
  command.program = "/usr/bin/sort";
  if (!testsupport::fileExists(command.program)) command.program = "/bin/sort";
  command.args = {"in.txt"};
  if (unique) command.args.insert(command.args.begin(), "-u");
  command.workDir = dir.path();
  command.setEnv = {{"LC_ALL", "C"}};
  RunResult result = testsupport::runProgram(command);
  EXPECT_EQ(result.status, 0) << result.err;
  return result.out;
}

// A scratch folder with an empty "tmp" folder for the run files.
std::unique_ptr<ScratchDir> makeDir() {
  auto dir = std::make_unique<ScratchDir>();
  // Without this folder the tool would warn on standard error and fall back to the current
  // directory, which breaks the tests that expect an empty error stream.
  std::filesystem::create_directory(dir->file("tmp"));
  return dir;
}

// Recipe for one random input and the options it is sorted with. The two percentages share one
// roll from 0 to 99, so together they must stay at or below 100; what remains goes to freshly
// drawn lines.
struct Shape {
  const char* name;
  int lines;
  int longest;          // characters before the newline
  std::string letters;  // drawn from; "" for every byte but NUL, CR and LF
  int emptyPercent;
  int repeatPercent;  // a line repeating an earlier one
  bool lastNewline;
  std::vector<std::string> heapArgs;
};

// Builds the text from the seed alone: std::mt19937 yields the same numbers on every platform, so
// a failing shape can be reproduced.
std::string makeInput(const Shape& shape, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<std::string> lines;
  for (int i = 0; i < shape.lines; ++i) {
    int roll = static_cast<int>(random() % 100);
    // With 5 and 30 percent, rolls 0 to 4 give an empty line, 5 to 34 repeat an earlier one and 35
    // to 99 draw a new one. A repeat rolled before there is any line becomes a new line instead.
    if (roll < shape.emptyPercent) {
      lines.emplace_back();
    } else if (roll < shape.emptyPercent + shape.repeatPercent && !lines.empty()) {
      lines.push_back(lines[random() % lines.size()]);
    } else {
      // The length runs from 0 to longest inclusive, so new lines can be empty too, on top of
      // emptyPercent.
      std::string line(random() % (shape.longest + 1), ' ');
      for (char& c : line) {
        if (shape.letters.empty()) {
          // A newline would split the line, and a carriage return at its end would be dropped in
          // text mode, so the result would no longer match the system sort.
          do c = static_cast<char>(random() % 256);
          while (c == '\0' || c == '\n' || c == '\r');
        } else {
          c = shape.letters[random() % shape.letters.size()];
        }
      }
      lines.push_back(line);
    }
  }
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    text += lines[i];
    // Without lastNewline, an empty last line disappears: "a" and "" become "a\n", which is a
    // single line to both sorts.
    if (i + 1 < lines.size() || shape.lastNewline) text += '\n';
  }
  return text;
}

TEST(FsortTool, AgreesWithTheSystemSortByteForByte) {
  // The longest lines stay two below the capacity (8 for -L 10, 132 for the default), since one
  // more character would cut a line and the system sort cuts nothing. A near heap of 810 holds 200
  // lines per run, so 60000 lines make 300 runs.
  const Shape shapes[] = {
      {"case and blanks", 3000, 12, "aAbB zZ.", 5, 30, true, {}},
      {"mostly empty lines", 2000, 3, "ab", 60, 10, false, {}},
      {"every byte", 4000, 132, "", 2, 10, true, {}},
      {"hundreds of runs by table",
       60000,
       20,
       "abcdefABCDEF0123 ",
       3,
       20,
       false,
       {"--near-heap", "810"}},
      {"hundreds of runs by string space",
       30000,
       132,
       "xyzXYZ,.",
       1,
       15,
       true,
       {"--far-heap", "40000"}},
      {"short capacity", 5000, 8, "qrsQRS", 5, 20, true, {"-L", "10", "--near-heap", "900"}},
  };
  uint32_t seed = 7;
  for (const Shape& shape : shapes) {
    for (bool unique : {false, true}) {
      SCOPED_TRACE(std::string(shape.name) + (unique ? " -u" : ""));
      auto dir = makeDir();
      // The seed rises before each use, so the plain and the -u run of one shape sort different
      // inputs.
      dir->write("in.txt", makeInput(shape, ++seed));
      std::vector<std::string> args = shape.heapArgs;
      if (unique) args.push_back("-u");
      args.insert(args.end(), {"in.txt", "out.txt"});
      RunResult result = runFsort(*dir, args);
      ASSERT_EQ(result.status, 0) << result.err;
      EXPECT_EQ(result.out, "");
      EXPECT_EQ(result.err, "");
      // Compared inside EXPECT_TRUE so that a mismatch doesn't print both whole files, as
      // EXPECT_EQ would.
      EXPECT_TRUE(dir->read("out.txt") == systemSort(*dir, unique));
      EXPECT_EQ(dir->list(), (std::vector<std::string>{"in.txt", "out.txt", "tmp"}));
      EXPECT_TRUE(std::filesystem::is_empty(dir->file("tmp")));
    }
  }
}

TEST(FsortTool, ResultGoesToStandardOutputAndTextModeDropsCarriageReturns) {
  auto dir = makeDir();
  dir->write("in.txt", "b\r\na\r\nc\rd\n\r\n");
  RunResult text = runFsort(*dir, {"in.txt"});
  EXPECT_EQ(text.status, 0);
  // Only the carriage return before a newline goes; the one inside "c\rd" stays.
  EXPECT_EQ(text.out, "\na\nb\nc\rd\n");
  RunResult binary = runFsort(*dir, {"-b", "in.txt"});
  // With -b the carriage returns are part of the lines and take part in the order: the line
  // holding just "\r" comes before "a\r".
  EXPECT_EQ(binary.out, "\r\na\r\nb\r\nc\rd\n");
}

// Pieces of at most L - 1 characters, each sorted on its own however many merges
// it passes through.
TEST(FsortTool, LinesLongerThanTheCapacityComeOutInPieces) {
  std::string a133(133, 'a'), b300(300, 'b'), c132(132, 'c');
  std::string input = a133 + "\n" + b300 + "\n" + c132 + "\nd\n";
  // The 133 a's fill a piece exactly, so their newline is left over and comes out as an empty
  // piece. The 300 b's give 133 + 133 + 34, and the 132 c's still fit with their newline.
  std::vector<std::string> pieces = {
      a133, "", std::string(133, 'b'), std::string(133, 'b'), std::string(34, 'b'), c132, "d"};
  std::string repeated;
  std::vector<std::string> allPieces;
  // 120 copies of 7 pieces are 840 lines: at 200 lines per run, the 810-byte heap below needs five
  // runs and has to merge them.
  for (int i = 0; i < 120; ++i) {
    repeated += input;
    allPieces.insert(allPieces.end(), pieces.begin(), pieces.end());
  }
  std::sort(allPieces.begin(), allPieces.end());
  std::string expected;
  for (const auto& piece : allPieces) expected += piece + "\n";

  for (std::vector<std::string> heap :
       {std::vector<std::string>{}, std::vector<std::string>{"--near-heap", "810"}}) {
    auto dir = makeDir();
    dir->write("in.txt", repeated);
    heap.insert(heap.end(), {"in.txt", "out.txt"});
    RunResult result = runFsort(*dir, heap);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(dir->read("out.txt") == expected);
  }

  auto dir = makeDir();
  dir->write("in.txt", "abcdefghijklmnop\nabcdefghi\nxyz");
  RunResult shortLines = runFsort(*dir, {"-L", "10", "in.txt"});
  // The 16 letters split into 9 and 7, "abcdefghi" fills a piece and leaves an empty one, and
  // "xyz" gains the newline it lacked.
  EXPECT_EQ(shortLines.out, "\nabcdefghi\nabcdefghi\njklmnop\nxyz\n");
}

TEST(FsortTool, FailuresReportOnTheirStreamsAndEndWithStatus255) {
  const std::string noMemory = std::string("Error = 12  ") + std::strerror(ENOMEM) + "\n";
  // The heap limits step through the allocations in turn: 809 is one byte short of the 810 that
  // other tests sort with, 134 fails at the first read buffer, 30 with -L 20 fits the first but
  // not the second, and 20000 gets as far as the string space.
  struct Case {
    std::vector<std::string> args;
    std::string out;
    std::string err;
  } cases[] = {
      {{"missing.txt", "out.txt"},
       "",
       std::string("Unable to open missing.txt\nError = 2  ") + std::strerror(ENOENT) + "\n"},
      {{"--near-heap", "809", "in.txt"},
       "Heap dump from fsort line 973\nNear heap 806\nOK - empty heap\n",
       "Unable to allocate pointer buf for 806 bytes, 201 lines\n" + noMemory},
      {{"--far-heap", "134", "in.txt"}, "", "Unable to allocate readBuf1 of 134 bytes" + noMemory},
      {{"--far-heap", "30", "-L", "20", "in.txt"},
       "",
       "Unable to allocate readBuf2 of 20 bytes" + noMemory},
      {{"--far-heap", "20000", "in.txt"},
       "",
       "Unable to allocate string buf of 31901 bytes" + noMemory},
      // Only a regular file is sorted (a FIFO would block), and none is written
      // through a link.
      {{"folder", "out.txt"},
       "",
       std::string("Unable to open folder\nError = 21  ") + std::strerror(EISDIR) + "\n"},
      {{"fifo", "out.txt"},
       "",
       std::string("Unable to open fifo\nError = 22  ") + std::strerror(EINVAL) + "\n"},
      {{"in.txt", "link.txt"},
       "",
       std::string("Unable to open link.txt\nError = 40  ") + std::strerror(ELOOP) + "\n"},
      // A hard link is another name of the input itself here.
      {{"in.txt", "hard.txt"},
       "",
       std::string("Unable to open hard.txt\nError = 31  ") + std::strerror(EMLINK) + "\n"},
  };
  for (const auto& c : cases) {
    // Every case needs at least two arguments, because the trace reads args[1].
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    auto dir = makeDir();
    dir->write("in.txt", "b\na\n");
    std::filesystem::create_directory(dir->file("folder"));
    ASSERT_EQ(mkfifo(dir->file("fifo").c_str(), 0600), 0);
    // The link's target is relative to the link's own folder, so it leads to this in.txt whatever
    // directory the test process is in.
    std::filesystem::create_symlink("in.txt", dir->file("link.txt"));
    std::filesystem::create_hard_link(dir->file("in.txt"), dir->file("hard.txt"));
    RunResult result = runFsort(*dir, c.args);
    EXPECT_EQ(result.status, 255);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, c.err);
    EXPECT_TRUE(std::filesystem::is_empty(dir->file("tmp")));
    // For link.txt and hard.txt this also shows that the input was not overwritten through its
    // other name.
    EXPECT_EQ(dir->read("in.txt"), "b\na\n");
    EXPECT_FALSE(dir->exists("out.txt"));
  }
}

TEST(FsortTool, ResultThatCannotBeCreatedLeavesNoRunFile) {
  // The failure comes when the last run file is all that is left: it goes with the
  // private folder.
  auto dir = makeDir();
  std::string input;
  // At 200 lines per run, 450 lines make three runs, so merging has to happen before the result is
  // opened.
  for (int i = 0; i < 450; ++i) input += std::to_string(i % 97) + "\n";
  dir->write("in.txt", input);
  RunResult result = runFsort(*dir, {"--near-heap", "810", "in.txt", "no/out.txt"});
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err,
            std::string("Unable to open no/out.txt\nError = 2  ") + std::strerror(ENOENT) + "\n");
  EXPECT_TRUE(std::filesystem::is_empty(dir->file("tmp")));
}

TEST(FsortTool, UnreachableTmpDirectoryWarnsAndUsesTheCurrentOne) {
  ScratchDir dir;
  dir.write("in.txt", "b\na\n");
  // Built by hand because runFsort would point TMP at dir/tmp.
  RunSpec command;
  command.program = kFsort;
  command.args = {"in.txt", "out.txt"};
  command.workDir = dir.path();
  command.unsetEnv = {"TMP", "tmp", "TEMP", "temp"};
  command.setEnv = {{"TMP", "/no/such/dir"}};
  RunResult result = testsupport::runProgram(command);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err,
            "Can't access tmp directory \"/no/such/dir\"\n"
            "Tmp files normally go in /tmp\n"
            "or as specified by TMP or TEMP environmental variables\n"
            "Defaulting to current directory\n");
  EXPECT_EQ(dir.read("out.txt"), "a\nb\n");
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"in.txt", "out.txt"}));
}

TEST(FsortTool, FullDiskEndsTheSortWithTheWriteMessage) {
  auto dir = makeDir();
  std::string input;
  // 7 and 20000 share no factor, so each number from 0 to 19999 appears once, out of order. The
  // text is 208,890 bytes, about twice the limit of 100000 set below.
  for (int i = 0; i < 20000; ++i) input += "line " + std::to_string(i * 7 % 20000) + "\n";
  dir->write("in.txt", input);
  RunResult result = runFsort(*dir, {"in.txt", "out.txt"}, 100000);
  EXPECT_EQ(result.status, 255);
  std::string prefix = "Unable to write output file " + dir->file("tmp") + "/fsort";
  std::string suffix = "/S0.TMP. Aborting\n";
  // The name of the private folder differs from run to run, so just the two ends of the message
  // are compared. This check must come first: on a shorter message the subtraction below would
  // wrap around and substr would throw.
  ASSERT_GT(result.err.size(), prefix.size() + suffix.size());
  EXPECT_EQ(result.err.substr(0, prefix.size()), prefix);
  EXPECT_EQ(result.err.substr(result.err.size() - suffix.size()), suffix);
}

// Usage errors end with status 2, apart from the 255 of a failed sort. The scratch folder has no
// "tmp", so the usage text must come before any warning about the temporary directory.
TEST(FsortTool, BadCommandLinesShowTheUsage) {
  ScratchDir dir;
  // The first element spells out its type because the compiler can't deduce the list's element
  // type from the bare braces after it.
  for (std::vector<std::string> args : {std::vector<std::string>{},
                                        {"-x", "in"},
                                        {"-L", "1", "in"},
                                        {"-L", "1027", "in"},
                                        {"--far-heap", "lots", "in"},
                                        {"a", "b", "c"}}) {
    RunResult result = runFsort(dir, args);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err.substr(0, 13), "usage: fsort ");
  }
}

}  // namespace
