// The whole cascade over a generated database of thousands of people with pedigree
// collapse and notes: the run completes, leaves only its pages (and the index work
// file until the index phase removes it), and every link leads somewhere.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "support/e2e.h"
#include "support/family_generator.h"
#include "support/link_check.h"

namespace {

using testsupport::ScratchDir;

const std::set<std::string> kInputs = {"name2.dat",    "indiv2.dat",  "marr2.dat",
                                       "notes2.dat",   "namadd2.dat", "ped_hdr.txt",
                                       "ped_tail.txt", "ndx_hdr.txt", "ndx_tail.txt"};

TEST(CascadeGenerated, LargeDatabaseRunsToTheEndWithEveryLinkResolved) {
  testsupport::FamilyOptions options;
  options.seed = 20261222;
  options.people = 5200;
  testsupport::GeneratedFamilies families = testsupport::generateFamilies(options);
  ASSERT_GE(families.writer.individualCount(), 5000);
  ASSERT_GT(families.cousinMarriages, 0);
  ASSERT_NE(families.youngest, 0);

  ScratchDir dir;
  dir.copyExampleFrames();
  ASSERT_TRUE(families.writer.write(dir.path()));
  auto result =
      testsupport::runPedchart(dir.path(), {"-r", std::to_string(families.youngest), "-n", "1"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");

  int pages = 0;
  int pagesWithReferences = 0;
  for (const std::string& name : dir.list()) {
    bool isChartPage = std::regex_match(name, std::regex("ped_[0-9]{3,}\\.html"));
    bool expected =
        isChartPage || name == "ped_ndx.html" || name == "index.$$$" || kInputs.count(name) != 0;
    EXPECT_TRUE(expected) << "left behind: " << name;
    pages += isChartPage ? 1 : 0;
    if (isChartPage && dir.read(name).find("This person is the same person") != std::string::npos) {
      ++pagesWithReferences;  // ancestors met again: pedigree collapse
    }
  }
  EXPECT_GT(pages, 50);
  EXPECT_GT(pagesWithReferences, pages / 2);

  testsupport::LinkReport report = testsupport::checkLinks(dir.path());
  for (const auto& link : report.broken) {
    if (link.target == "ped_ndx.html") continue;  // made by the index phase
    ADD_FAILURE() << link.page << ": " << link.target << " (" << link.text << ")";
  }
  EXPECT_TRUE(report.unmadeContinuations.empty());
  EXPECT_GT(report.links, pages);
}

// The continuation links on a page: the pages they name.
std::set<std::string> continuationTargets(const ScratchDir& dir, const std::string& page) {
  std::set<std::string> targets;
  for (const auto& link : testsupport::linksOfPage(page, dir.read(page))) {
    if (link.text.size() > 3 && link.text.substr(link.text.size() - 3) == " ->") {
      targets.insert(link.target.substr(0, link.target.find('#')));
    }
  }
  return targets;
}

TEST(CascadeGenerated, GenerationLimitStopsExactlyTheThirdLevelOfContinuations) {
  testsupport::FamilyOptions options;
  options.seed = 7;
  testsupport::GeneratedFamilies families = testsupport::generateFamilies(options);
  ScratchDir dir;
  dir.copyExampleFrames();
  ASSERT_TRUE(families.writer.write(dir.path()));
  auto result =
      testsupport::runPedchart(dir.path(), {"-r", std::to_string(families.youngest), "-m", "10"});
  ASSERT_EQ(result.status, 0) << result.err;

  // Chart 1 (generation 1) and the charts it links to (generation 5) queue their
  // continuations; the charts of generation 9 link on to charts that are not made.
  std::set<std::string> made = {"ped_001.html"};
  std::set<std::string> secondLevel = continuationTargets(dir, "ped_001.html");
  std::set<std::string> thirdLevel;
  for (const std::string& page : secondLevel) {
    ASSERT_TRUE(dir.exists(page)) << page;
    made.insert(page);
    for (const std::string& target : continuationTargets(dir, page)) thirdLevel.insert(target);
  }
  std::set<std::string> stopped;
  for (const std::string& page : thirdLevel) {
    ASSERT_TRUE(dir.exists(page)) << page;
    made.insert(page);
    for (const std::string& target : continuationTargets(dir, page)) stopped.insert(target);
  }
  ASSERT_FALSE(stopped.empty());
  testsupport::LinkReport report = testsupport::checkLinks(dir.path());
  std::set<std::string> unmade;
  for (const auto& link : report.unmadeContinuations) {
    EXPECT_TRUE(thirdLevel.count(link.page)) << link.page << " " << link.target;
    unmade.insert(link.target.substr(0, link.target.find('#')));
  }
  EXPECT_EQ(unmade, stopped);
  for (const std::string& name : dir.list()) {
    if (std::regex_match(name, std::regex("ped_[0-9]{3,}\\.html"))) {
      EXPECT_TRUE(made.count(name)) << name;
    }
  }
  for (const auto& link : report.broken) {
    if (link.target != "ped_ndx.html") ADD_FAILURE() << link.page << ": " << link.target;
  }
}

}  // namespace
