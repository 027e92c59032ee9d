// pedsite against an earlier build of it (PEDSITE_BEFORE: the path of its program,
// with its pedchart and ged2paf beside it, as an earlier pedsite needs them): for
// the example family (its GEDCOM file and its PAF database), royal92.ged and the
// benchmark's family of 65,535 people (an index of places in parts of its own), with
// the site's options in their main shapes, on one thread and on several, the same
// status, output and messages and every file of the site the same to the byte; only
// what a GEDCOM file's reading says differs (the earlier pedsite showed ged2paf's
// summary of its conversion and its messages about the database), and the texts
// that the earlier charts drew cut to the database's pieces are whole: the one name
// of the example family, and the benchmark family's long places, whose chart pages
// are then only counted. Without
// PEDSITE_BEFORE (or the program there) the test is skipped and says so.
#include <gtest/gtest.h>

#include <cctype>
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

// What a run says from its first chart's person on, past the reading of the input.
std::string fromTheStart(const std::string& out) {
  size_t at = out.find("Starting from ");
  return at == std::string::npos ? out : out.substr(at);
}

// A chart page (not the index of everyone, PREFIX_ndx.html).
bool isChartPage(const std::string& name) {
  size_t line = name.rfind('_');
  return name.find('/') == std::string::npos && line != std::string::npos &&
         name.size() > line + 6 && std::isdigit(static_cast<unsigned char>(name[line + 1])) &&
         name.compare(name.size() - 5, 5, ".html") == 0;
}

void expectSameSites(const std::string& before, const std::string& input,
                     const std::vector<std::string>& options, const char* threads = "3",
                     const testsupport::WholeTexts& whole = {}, bool chartsCounted = false) {
  Made earlier = makeSite(before, input, options, "3");
  Made now = makeSite(PEDSITE_BIN, input, options, threads);
  ASSERT_EQ(earlier.run.status, 0) << earlier.run.err;
  testsupport::withWholeTexts(earlier.files, whole);
  EXPECT_EQ(now.run.status, earlier.run.status);
  EXPECT_EQ(fromTheStart(now.run.out), fromTheStart(earlier.run.out));
  if (fs::is_directory(input)) {
    EXPECT_EQ(now.run.err, earlier.run.err);
  }
  EXPECT_EQ(now.files.size(), earlier.files.size());
  for (const auto& [name, bytes] : earlier.files) {
    auto there = now.files.find(name);
    if (there == now.files.end()) {
      ADD_FAILURE() << name << " is missing";
    } else if (there->second != bytes && !(chartsCounted && isChartPage(name))) {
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
        bool gedcom = input == testsupport::exampleGedcom();
        expectSameSites(before, input, shape.options, threads,
                        gedcom ? testsupport::kExampleWholeNames : testsupport::WholeTexts{});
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
  expectSameSites(before, dir.file("people.ged"), {}, "3", {}, true);
}

}  // namespace
