// pedsite against an earlier build of it (PEDSITE_BEFORE: the path of its program,
// with its pedchart and ged2paf beside it, as an earlier pedsite needs them): for
// the example family (its GEDCOM file and its PAF database), royal92.ged and the
// benchmark's family of 65,535 people (an index of places in parts of its own), with
// the site's options in their main shapes, on one thread and on several, the same
// status, output and messages and every file of the site the same to the byte. Without
// PEDSITE_BEFORE (or the program there) the test is skipped and says so.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/e2e.h"
#include "support/site_support.h"

namespace {

namespace fs = std::filesystem;
using testsupport::RunResult;
using testsupport::ScratchDir;

constexpr const char* kBeforeVariable = "PEDSITE_BEFORE";

struct Shape {
  const char* what;
  std::vector<std::string> options;
};

const Shape kShapes[] = {
    {"the whole family", {}},
    {"the ancestry alone, with RINs", {"--ancestors-only", "--rins"}},
    {"everyone in full, no notes, a prefix", {"--show-living", "--no-notes", "--prefix", "tree"}},
    {"a start person and a title", {"--person", "101", "--title", "The Lees & Co"}},
};

// The site of one pedsite, run in a fresh folder, with the earlier site's status and
// console beside it.
struct Made {
  RunResult run;
  std::map<std::string, std::string> files;
};

Made makeSite(const std::string& program, const std::string& input,
              const std::vector<std::string>& options, const char* threads) {
  ScratchDir dir;
  std::vector<std::string> args = {"--frames", EXAMPLES_DIR};
  args.insert(args.end(), options.begin(), options.end());
  args.insert(args.end(), {input, "site"});
  testsupport::SiteRun how;
  how.program = program;
  how.env["PEDSITE_THREADS"] = threads;
  Made made;
  made.run = testsupport::runPedsite(dir.path(), args, how);
  made.files = testsupport::snapshot(dir.file("site"));
  return made;
}

// The earlier pedsite on three threads, this one on the threads given.
void expectSameSites(const std::string& before, const std::string& input,
                     const std::vector<std::string>& options, const char* threads = "3") {
  Made earlier = makeSite(before, input, options, "3");
  Made now = makeSite(PEDSITE_BIN, input, options, threads);
  ASSERT_EQ(earlier.run.status, 0) << earlier.run.err;
  EXPECT_EQ(now.run.status, earlier.run.status);
  EXPECT_EQ(now.run.out, earlier.run.out);
  EXPECT_EQ(now.run.err, earlier.run.err);
  EXPECT_EQ(now.files.size(), earlier.files.size());
  for (const auto& [name, bytes] : earlier.files) {
    auto there = now.files.find(name);
    if (there == now.files.end()) {
      ADD_FAILURE() << name << " is missing";
    } else if (there->second != bytes) {
      ADD_FAILURE() << name << " differs";
    }
  }
}

std::string earlierPedsite() {
  const char* before = std::getenv(kBeforeVariable);
  return before != nullptr && fs::exists(before) ? before : "";
}

TEST(SiteBefore, TheExampleFamilyIsTheEarlierSiteByteForByte) {
  std::string before = earlierPedsite();
  if (before.empty()) GTEST_SKIP() << kBeforeVariable << " names no earlier pedsite";
  ScratchDir paf;
  testsupport::convertGedcom(testsupport::exampleGedcom(), paf.file("tree"), true);
  for (const std::string& input : {testsupport::exampleGedcom(), paf.file("tree")}) {
    for (const Shape& shape : kShapes) {
      for (const char* threads : {"1", "3"}) {
        SCOPED_TRACE(input + ": " + shape.what + ", on threads: " + threads);
        expectSameSites(before, input, shape.options, threads);
      }
    }
  }
}

TEST(SiteBefore, Royal92IsTheEarlierSiteByteForByte) {
  std::string before = earlierPedsite();
  if (before.empty()) GTEST_SKIP() << kBeforeVariable << " names no earlier pedsite";
  const std::string royal = std::string(SHARED_DATA_DIR) + "/gedcom/royal92.ged";
  if (!fs::exists(royal)) GTEST_SKIP() << "royal92.ged is not here (" << royal << ")";
  for (const Shape& shape : {kShapes[0], kShapes[1]}) {
    SCOPED_TRACE(shape.what);
    expectSameSites(before, royal, shape.options);
  }
}

TEST(SiteBefore, TheBenchmarksLargestFamilyIsTheEarlierSiteByteForByte) {
  std::string before = earlierPedsite();
  if (before.empty()) GTEST_SKIP() << kBeforeVariable << " names no earlier pedsite";
  ScratchDir dir;
  testsupport::RunSpec generate;
  generate.program = std::string(TOOLS_DIR) + "/../bench/make_gedcom";
  generate.args = {"65535", dir.file("people.ged")};
  ASSERT_EQ(testsupport::runProgram(generate).status, 0);
  expectSameSites(before, dir.file("people.ged"), {});
}

}  // namespace
