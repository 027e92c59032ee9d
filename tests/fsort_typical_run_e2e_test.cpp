// The typical run end to end over a generated database: every chart page, the index
// page in name order with each line once and every link resolved, the console, exit
// status 0, and nothing left behind: no work file, run file or private directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/e2e.h"
#include "support/family_generator.h"
#include "support/link_check.h"

namespace {

using testsupport::linesOf;
using testsupport::ScratchDir;

const std::set<std::string> kInputs = {"name2.dat",    "indiv2.dat",  "marr2.dat",
                                       "notes2.dat",   "namadd2.dat", "ped_hdr.txt",
                                       "ped_tail.txt", "ndx_hdr.txt", "ndx_tail.txt"};

// The part of an index line that orders it: 100 characters from the name on, with
// A to Z as lower case.
std::string nameKey(const std::string& line) {
  std::string key = line.substr(line.find("\">") + 2, 100);
  for (char& c : key) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return key;
}

const testsupport::GeneratedFamilies& families() {
  static const testsupport::GeneratedFamilies made = [] {
    testsupport::FamilyOptions options;
    options.seed = 6105;
    options.people = 3000;
    return testsupport::generateFamilies(options);
  }();
  return made;
}

// The typical run in dir with its temporary directory in dir/tmp (named by TEMP).
testsupport::RunSpec typicalRun(const ScratchDir& dir, const std::vector<std::string>& extraArgs) {
  dir.copyExampleFrames();
  EXPECT_TRUE(families().writer.write(dir.path()));
  std::filesystem::create_directory(dir.file("tmp"));
  testsupport::RunSpec command;
  command.program = PEDCHART_BIN;
  command.argv0 = "pedchart";
  command.args = {"-r", std::to_string(families().youngest), "-n", "1"};
  command.args.insert(command.args.end(), extraArgs.begin(), extraArgs.end());
  command.workDir = dir.path();
  command.unsetEnv = {"TMP", "tmp", "TEMP", "temp"};
  command.setEnv = {{"TEMP", dir.file("tmp")}};
  return command;
}

// Runs pedchart over the generated database with the arguments and checks the whole
// result; the number of chart pages made.
int checkRun(const std::vector<std::string>& extraArgs,
             const std::map<std::string, std::string>& env = {},
             const std::string& expectedErr = "") {
  ScratchDir dir;
  testsupport::RunSpec command = typicalRun(dir, extraArgs);
  for (const auto& [name, value] : env) command.setEnv[name] = value;
  testsupport::RunResult result = testsupport::runProgram(command);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, expectedErr);
  const std::string sorting = "\nSorting index file\n";
  EXPECT_GE(result.out.size(), sorting.size());
  if (result.out.size() >= sorting.size()) {
    EXPECT_EQ(result.out.substr(result.out.size() - sorting.size()), sorting);
  }

  int pages = 0;
  for (const std::string& name : dir.list()) {
    bool isChartPage = std::regex_match(name, std::regex("ped_[0-9]{3,}\\.html"));
    bool expected = isChartPage || name == "ped_ndx.html" || name == "tmp" || kInputs.count(name);
    EXPECT_TRUE(expected) << "left behind: " << name;
    pages += isChartPage ? 1 : 0;
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.file("tmp")));

  std::string header = dir.read("ndx_hdr.txt");
  std::string tail = dir.read("ndx_tail.txt");
  std::string page = dir.read("ped_ndx.html");
  EXPECT_GT(page.size(), header.size() + tail.size());
  if (page.size() <= header.size() + tail.size()) return pages;
  EXPECT_EQ(page.substr(0, header.size()), header);
  EXPECT_EQ(page.substr(page.size() - tail.size()), tail);
  std::vector<std::string> lines =
      linesOf(page.substr(header.size(), page.size() - header.size() - tail.size()));
  EXPECT_GT(lines.size(), static_cast<size_t>(pages));
  std::set<std::string> charts;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::smatch link;
    EXPECT_TRUE(std::regex_search(lines[i], link, std::regex("^<A HREF = \"(ped_[0-9]+\\.html)#")))
        << lines[i];
    charts.insert(link[1]);
    if (i == 0) continue;
    EXPECT_LE(nameKey(lines[i - 1]), nameKey(lines[i])) << lines[i];
    EXPECT_NE(lines[i - 1], lines[i]);
  }
  EXPECT_EQ(charts.size(), static_cast<size_t>(pages));  // every chart has its lines

  testsupport::LinkReport report = testsupport::checkLinks(dir.path());
  for (const auto& broken : report.broken) {
    ADD_FAILURE() << broken.page << ": " << broken.target << " (" << broken.text << ")";
  }
  EXPECT_TRUE(report.unmadeContinuations.empty());
  return pages;
}

TEST(TypicalRun, EndsWithTheIndexPageAndLeavesOnlyPages) {
  EXPECT_GT(checkRun({}), 20);
}

// Chart numbers from 990 on: the index crosses from three- to four-digit numbers and
// stays in name order.
TEST(TypicalRun, IndexStaysInNameOrderPastChart999) {
  EXPECT_GT(checkRun({"-S", "990", "-C", "991"}), 20);
}

// The warnings come whenever a sort starts; the run files then go into a private
// folder of the current directory, which is gone at the end.
TEST(TypicalRun, UnreachableTmpDirectoryWarnsAndLeavesNothingInTheCurrentOne) {
  checkRun({}, {{"TMP", "/no/such/dir"}},
           "Can't access tmp directory \"/no/such/dir\"\n"
           "Tmp files normally go in /tmp\n"
           "or as specified by TMP or TEMP environmental variables\n"
           "Defaulting to current directory\n");
}

// The index page is the largest file of the run: a file-size limit just below its
// size lets every page, work file and run file through and stops the index page.
TEST(TypicalRun, FullDiskOnTheIndexPageEndsTheRunWithTheWriteMessage) {
  ScratchDir full;
  ASSERT_EQ(testsupport::runProgram(typicalRun(full, {})).status, 0);
  long indexPageSize = static_cast<long>(full.read("ped_ndx.html").size());
  for (const std::string& name : full.list()) {
    if (name != "ped_ndx.html" && name != "tmp" && kInputs.count(name) == 0) {
      ASSERT_LT(static_cast<long>(full.read(name).size()), indexPageSize - 4096) << name;
    }
  }

  ScratchDir dir;
  testsupport::RunSpec command = typicalRun(dir, {});
  command.fileSizeLimit = indexPageSize - 1;
  testsupport::RunResult result = testsupport::runProgram(command);
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(result.err, "Unable to write output file ped_ndx.html. Aborting\n");
}

}  // namespace
