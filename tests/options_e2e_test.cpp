// Option scanning as the user meets it: values, messages, usage and exit statuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/e2e.h"

namespace {

using testsupport::runPedchart;
using testsupport::ScratchDir;

// These are the values shown when no option changes them, so a case names just the fields it
// expects to differ.
struct Summary {
  int rin = 1, spouse = 0, start = 1, next = 2, maxGen = 32767, notes = 0;
  std::string prefix = "ped";
};

// The output is compared byte for byte, so spelling and blanks here must stay exactly as the
// program prints them.
std::string summaryText(const Summary& s) {
  return "\"r\" Start rin " + std::to_string(s.rin) + "\n" + "\"s\" Start spouse rin " +
         std::to_string(s.spouse) + "\n" + "\"S\" Starting chart number " +
         std::to_string(s.start) + "\n" + "\"C\" Contining chart number " + std::to_string(s.next) +
         "\n" + "\"m\" Maximum generations to follow " + std::to_string(s.maxGen) + "\n" +
         "\"n\" Show notes " + std::to_string(s.notes) + "\n" +
         " \"d\" Deletes index files created for the gedcom file\n" +
         "\"f\" html file names start with " + s.prefix + "\n";
}

// The usage ends with the values scanned so far and not with the defaults: "-r5 -x" shows start
// rin 5.
std::string usageOut(const Summary& s) {
  return "pedchart -[frsSCmn]<value>\n"
         "Generate cascading pedigree charts from PAF data.\n"
         "Charts are identical to PAF generated charts with\n"
         "the addition of all notes displayed on following pages.\n"
         "Selectable options are:\n" +
         summaryText(s);
}

const std::string kRunStart = "Generating chart with options:\n";

// Options accepted: the summary shows the values that the scan produced.
struct AcceptedCase {
  std::vector<std::string> args;
  Summary expected;
};

// Numbers are kept in 16 bits: 32768 becomes -32768, and 65541 becomes 65541 - 65536 = 5. Leading
// blanks and a plus sign are passed over, reading stops at the first character that is no digit,
// and text without digits gives 0. An attached value is the rest of the argument, so "-nR1" has
// the value "R1", while "-f" takes the next argument even if it looks like an option. After "--"
// or "x" the "-r 9" is no longer scanned.
TEST(Options, ValuesReachTheSummary) {
  const std::vector<AcceptedCase> cases = {
      {{"-r5"}, {.rin = 5}},
      {{"-r", "5"}, {.rin = 5}},
      {{"-r", "-5"}, {.rin = -5}},
      {{"-r", "32768"}, {.rin = -32768}},
      {{"-r", "65541"}, {.rin = 5}},
      {{"-r", " \t+7x"}, {.rin = 7}},
      {{"-r", "abc"}, {.rin = 0}},
      {{"-nR1"}, {.notes = 0}},
      {{"-n1", "-s", "9", "-S", "3", "-C", "40", "-m", "6"},
       {.spouse = 9, .start = 3, .next = 40, .maxGen = 6, .notes = 1}},
      {{"-M", "12", "-L", "x", "-R", "1"}, {}},
      {{"-p", "1"}, {}},
      {{"-fmy"}, {.prefix = "my"}},
      {{"-f", "-r"}, {.prefix = "-r"}},
      {{"--", "-r", "9"}, {}},
      {{"x", "-r", "9"}, {}},
      {{"-"}, {}},
  };
  for (const auto& c : cases) {
    ScratchDir dir;
    dir.writeSimpleFrames();
    auto result = runPedchart(dir.path(), c.args);
    std::string expectedStart = kRunStart + summaryText(c.expected);
    // Just the start of the output is compared; what a run without a database prints after the
    // summary does not matter here.
    EXPECT_EQ(result.out.substr(0, expectedStart.size()), expectedStart)
        << "args " << ::testing::PrintToString(c.args);
  }
}

// Options refused: exact standard output, standard error and status -1, and
// nothing written into the folder.
struct RefusedCase {
  std::vector<std::string> args;
  std::string out;
  std::string err;
};

// The first refusal ends the run, so "-p -1 -x" says nothing about x. A wrong printer type is
// reported on standard output without the usage, a prefix that is too long on standard error
// alone, and "-d" gives the usage with no message of its own.
TEST(Options, RefusalsPrintTheirMessagesAndEndWithStatus255) {
  const std::string illegalX = "pedchart: illegal option -- x\n";
  const std::vector<RefusedCase> cases = {
      {{"-x"}, usageOut({}), illegalX + "REV 2.01\n"},
      {{"-r5", "-x"}, usageOut({.rin = 5}), illegalX + "REV 2.01\n"},
      {{"-:"}, usageOut({}), "pedchart: illegal option -- :\nREV 2.01\n"},
      {{"-r"}, usageOut({}), "pedchart: option requires an argument -- r\nREV 2.01\n"},
      {{"-n1", "-d"}, usageOut({.notes = 1}), "REV 2.01\n"},
      {{"-p", "2"}, "Illegal printer type\nAllowed printer types are:\n0 = Epson\n1 = HP\n", ""},
      {{"-p", "-1", "-x"},
       "Illegal printer type\nAllowed printer types are:\n0 = Epson\n1 = HP\n",
       ""},
      {{"-f", std::string(68, 'a')}, "", "File prefix is longer than 67 characters. Aborting\n"},
  };
  for (const auto& c : cases) {
    ScratchDir dir;
    auto result = runPedchart(dir.path(), c.args);
    SCOPED_TRACE(::testing::PrintToString(c.args));
    // The status -1 reaches the parent process as its low eight bits, 255.
    EXPECT_EQ(result.status, 255);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, c.err);
    // No frames were put into this folder, so anything listed would come from the run.
    EXPECT_TRUE(dir.list().empty());
  }
}

TEST(Options, PrefixOfSixtySevenCharactersIsAccepted) {
  ScratchDir dir;
  dir.writeSimpleFrames();
  std::string prefix(67, 'p');
  auto result = runPedchart(dir.path(), {"-f", prefix});
  EXPECT_TRUE(dir.exists(prefix + "_001.html"));
  // The folder has no database and the missing files are reported on standard error, so the test
  // looks for the prefix message instead of expecting no output.
  EXPECT_EQ(result.err.find("File prefix"), std::string::npos);
}

}  // namespace
