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
  for (const std::string& name : dir.list()) {
    bool isChartPage = std::regex_match(name, std::regex("ped_[0-9]{3,}\\.html"));
    bool expected =
        isChartPage || name == "ped_ndx.html" || name == "index.$$$" || kInputs.count(name) != 0;
    EXPECT_TRUE(expected) << "left behind: " << name;
    pages += isChartPage ? 1 : 0;
  }
  EXPECT_GT(pages, 50);

  testsupport::LinkReport report = testsupport::checkLinks(dir.path());
  for (const auto& link : report.broken) {
    if (link.target == "ped_ndx.html") continue;  // made by the index phase
    ADD_FAILURE() << link.page << ": " << link.target << " (" << link.text << ")";
  }
  EXPECT_TRUE(report.unmadeContinuations.empty());
  EXPECT_GT(report.links, pages);
}

}  // namespace
