// The manual pages: groff reads each without a warning, their sections stand in the
// order of Debian's manual pages, and each describes every option of its program
// (pedsite's and ged2paf's from their --help, pedchart's from the README's table, and
// ged2paf's letters from its usage line).
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/site_support.h"

#ifdef PEDSITE_BIN

namespace {

using testsupport::RunResult;

// The trailing slash lets each test append a bare page name such as "pedsite.1".
const std::string kManDir = std::string(SOURCE_DIR) + "/man/";

// The shell's exit status is the answer: `command -v` gives 0 when it finds groff, and system()
// passes that 0 on.
bool haveGroff() {
  return system("command -v groff >/dev/null 2>&1") == 0;
}

std::vector<std::string> sectionsOf(const std::string& page) {
  std::vector<std::string> sections;
  std::regex heading("^\\.SH \"?([A-Z ]+?)\"?$");
  std::smatch match;
  size_t start = 0;
  while (start < page.size()) {
    size_t end = page.find('\n', start);
    // For a last line without a newline `end` is npos, and substr cuts the oversized count down to
    // what is left.
    std::string line = page.substr(start, end - start);
    if (std::regex_match(line, match, heading)) sections.push_back(match[1]);
    // npos + 1 would wrap to 0 and start the page over without end, so that case jumps to the
    // page's size.
    start = end == std::string::npos ? page.size() : end + 1;
  }
  return sections;
}

// The options of a text by a pattern whose first group is the option.
std::set<std::string> optionsIn(const std::string& text, const std::string& pattern) {
  std::set<std::string> options;
  std::regex option(pattern);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), option);
       it != std::sregex_iterator(); ++it) {
    options.insert((*it)[1]);
  }
  return options;
}

TEST(ManPages, GroffReadsEveryPageWithoutAWarning) {
  if (!haveGroff()) GTEST_SKIP() << "no groff on PATH (tools/setup-groff.sh installs it)";
  for (const char* name : {"pedchart.1", "ged2paf.1", "pedsite.1"}) {
    testsupport::RunSpec command;
    command.program = "/bin/sh";
    // The path goes in as $0, so a space in it cannot break the command. -z drops the formatted
    // page, and what remains to check is stderr.
    command.args = {"-c", "groff -man -ww -z \"$0\"", kManDir + name};
    RunResult run = testsupport::runProgram(command);
    EXPECT_EQ(run.status, 0) << name;
    // A warning need not change groff's exit status, hence the separate look at stderr.
    EXPECT_EQ(run.err, "") << name;
  }
}

TEST(ManPages, SectionsStandInTheirOrder) {
  const std::vector<std::string> order = {"NAME",    "SYNOPSIS",    "DESCRIPTION",
                                          "OPTIONS", "EXIT STATUS", "ENVIRONMENT",
                                          "FILES",   "EXAMPLES",    "SEE ALSO"};
  for (const char* name : {"pedchart.1", "ged2paf.1", "pedsite.1"}) {
    EXPECT_EQ(sectionsOf(testsupport::readFile(kManDir + name)), order) << name;
  }
}

TEST(ManPages, EveryOptionIsDescribed) {
  RunResult help = testsupport::runPedsite(".", {"--help"});
  std::set<std::string> pedsite = optionsIn(help.out, "\\n +(--[a-z-]+)");
  // The fixed count catches a help layout the pattern no longer matches; an empty set would pass
  // the loop below with nothing checked.
  EXPECT_EQ(pedsite.size(), 15u);
  std::string page = testsupport::readFile(kManDir + "pedsite.1");
  std::set<std::string> described = optionsIn(page, "\\n\\.BI? (\\\\-\\\\-[a-z\\\\-]+)");
  for (const std::string& option : pedsite) {
    // The page writes a hyphen as \-, so --help is looked up as \-\-help.
    std::string escaped = std::regex_replace(option, std::regex("-"), "\\-");
    EXPECT_EQ(described.count(escaped), 1u) << option;
  }

  std::string readme = testsupport::readFile(std::string(SOURCE_DIR) + "/README.md");
  std::set<std::string> letters = optionsIn(readme, "\\n\\| `-([a-zA-Z])");
  // The row of -M and -L gives M by the pattern above and L by this one.
  letters.merge(optionsIn(readme, "\\n\\| `-[a-zA-Z] N`, `-([a-zA-Z])"));  // "-M N, -L N"
  EXPECT_GE(letters.size(), 11u);
  page = testsupport::readFile(kManDir + "pedchart.1");
  std::set<std::string> items = optionsIn(page, "\\n\\.BI? \\\\-([a-zA-Z])\\b");
  items.merge(optionsIn(page, "\\\\fP\\\\-([A-Z]) "));  // "-M N, -L N" on one line
  // Equal sets check both ways: a letter missing from the page fails, and so does one the table
  // lacks.
  EXPECT_EQ(items, letters);

  page = testsupport::readFile(kManDir + "ged2paf.1");
  EXPECT_EQ(optionsIn(page, "\\n\\.B[IR]? \\\\-([a-z])\\b"),
            (std::set<std::string>{"c", "f", "u", "x"}));
  testsupport::ScratchDir dir;
  RunResult ged2paf = testsupport::runGed2paf(dir, {"--help"});
  // The short letter is matched but not captured, so "-f, --force" and a line with a long option
  // alone both leave the long one in group 1.
  std::set<std::string> longOptions = optionsIn(ged2paf.out, "\\n +(?:-[a-z], )?(--[a-z0-9-]+)");
  EXPECT_EQ(longOptions, (std::set<std::string>{"--charset", "--force", "--help", "--utf8",
                                                "--version", "--xrefs"}));
  std::set<std::string> entries = optionsIn(page, "\\n\\.BI? (\\\\-\\\\-[a-z0-9]+)");
  // Here the long name follows its letter on the same line; `.` does not match a newline, so the
  // search stays within that entry.
  entries.merge(optionsIn(page, "\\n\\.B[IR] \\\\-[a-z] .*?(\\\\-\\\\-[a-z0-9]+)"));
  for (const std::string& option : longOptions) {
    EXPECT_EQ(entries.count(std::regex_replace(option, std::regex("-"), "\\-")), 1u) << option;
  }
}

}  // namespace

#endif
