// The charts run inside another program (driver/chart_run.h): in a folder given by
// its descriptor, not the current one, with the links given and the drawings taken
// in memory, the progress on a console of the caller's and the sort's files in a
// folder of the caller's, every page is byte for byte what the built pedchart makes
// with -l and -w, the console is its output after the option summary, the drawings
// are the lines of its -w file, and nothing else is left anywhere. A failure comes
// back as ChartRunFailed, with pedchart's message, the run's work files removed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "chart/markup/person_links.h"
#include "chart/whereabouts.h"
#include "driver/chart_run.h"
#include "family/family_relations.h"
#include "family/paf_family_reader.h"
#include "paf/paf_writer.h"
#include "support/e2e.h"
#include "support/paf_fixture.h"

namespace {

using testsupport::Person;
using testsupport::RunResult;
using testsupport::ScratchDir;

// Two marriages, a line of fathers beyond one chart with notes, and a man no chart
// of the cascade reaches.
paf::PafWriter family() {
  paf::PafWriter w = testsupport::twoChartFamily(4);
  uint16_t wife = w.addPerson(Person("Ann", "Moor"));
  w.addChild(w.addMarriage(1, wife), w.addPerson(Person("Tom", "Lee", 'M')));
  w.addPerson(Person("Per", "Ensam", 'M'));
  return w;
}

constexpr const char* kLinks = "1\tpeople/john.html#I1\n3\tpeople/x.html?a=1&b=2\r\n\n99x\tno\n";

struct Case {
  const char* what;
  std::vector<std::string> args;  // pedchart's, besides -l and -w
};

const Case kCases[] = {
    {"whole family, titled, notes once", {"-a", "1", "-n", "1", "-N", "1", "-t", "Lee & Co"}},
    {"cascade with RINs and a prefix", {"-r", "1", "-R", "1", "-f", "fam"}},
    {"from the second person, a spouse", {"-r", "2", "-s", "3", "-a", "1"}},
};

// The options as pedchart reads them.
run::RunOptions optionsOf(const std::vector<std::string>& args) {
  run::RunOptions o;
  for (size_t i = 0; i + 1 < args.size(); i += 2) {
    const std::string& value = args[i + 1];
    switch (args[i][1]) {
      case 'a': o.wholeFamily = static_cast<int16_t>(std::stoi(value)); break;
      case 'n': o.showNotes = static_cast<int16_t>(std::stoi(value)); break;
      case 'N': o.notesOnce = static_cast<int16_t>(std::stoi(value)); break;
      case 'R': o.showRin = static_cast<int16_t>(std::stoi(value)); break;
      case 'r': o.startRin = static_cast<int16_t>(std::stoi(value)); break;
      case 's': o.startSpouseRin = static_cast<int16_t>(std::stoi(value)); break;
      case 't': o.siteTitle = value; break;
      case 'f': o.filePrefix = value; break;
    }
  }
  return o;
}

// The lines of a -w file of the drawings.
std::string drawingLines(const std::vector<chart::Drawing>& drawings) {
  std::string lines;
  for (const chart::Drawing& d : drawings) {
    lines += std::to_string(d.rin) + "\t" + std::to_string(d.chart) + "\t" +
             std::to_string(d.position) + (d.full ? "\tfull\n" : "\treference\n");
  }
  return lines;
}

// A folder held open by descriptor for as long as the object lives.
class HeldFolder {
 public:
  explicit HeldFolder(const std::string& path)
      : descriptor_(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
  ~HeldFolder() {
    if (descriptor_ >= 0) close(descriptor_);
  }
  int descriptor() const { return descriptor_; }

 private:
  int descriptor_;
};

// The console of a run, read back whole.
class Console {
 public:
  Console() : file_(std::tmpfile()) {}
  ~Console() { std::fclose(file_); }
  std::FILE* file() const { return file_; }
  std::string text() const {
    std::fflush(file_);
    std::rewind(file_);
    std::string text;
    for (int c; (c = std::fgetc(file_)) != EOF;) text.push_back(static_cast<char>(c));
    return text;
  }

 private:
  std::FILE* file_;
};

TEST(ChartRunInFolder, EveryPageIsPedchartsAndTheDrawingsItsWFile) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    ScratchDir program;
    testsupport::writeDatabase(family(), program);
    program.copyExampleFrames();
    program.write("links.txt", kLinks);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"-l", "links.txt", "-w", "where.txt"});
    RunResult expected = testsupport::runPedchart(program.path(), args);
    ASSERT_EQ(expected.status, 0) << expected.err;

    testsupport::OpenedDatabase database(family());  // the current folder
    std::vector<std::string> databaseFiles = database.dir().list();
    ScratchDir folder, sort;
    folder.copyExampleFrames();
    HeldFolder held(folder.path());
    ASSERT_GE(held.descriptor(), 0);
    Console console;
    family::PafFamilyReader reader;
    driver::ChartRun run(reader);
    run.context.options = optionsOf(c.args);
    run.context.folder = held.descriptor();
    run.context.console = console.file();
    run.context.sortFolder = sort.path();
    chart::takePersonLinks(run.context.links, kLinks);
    family::FamilyRelations relations = family::readFamilyRelations();
    int between = 0;
    run.context.betweenCharts = [&between] { ++between; };
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    driver::runChartsInFolder(run, &relations);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    // pedchart's output after its option summary and the empty line that ends it.
    size_t summaryEnd = expected.out.find("\n\n");
    ASSERT_NE(summaryEnd, std::string::npos);
    EXPECT_EQ(console.text(), expected.out.substr(summaryEnd + 1));
    EXPECT_EQ(drawingLines(run.context.whereabouts.drawings), program.read("where.txt"));
    std::vector<std::string> made = folder.list();
    std::vector<std::string> pages;
    for (const std::string& name : program.list()) {
      if (name.ends_with(".html")) pages.push_back(name);
    }
    for (const char* frame : {"ndx_hdr.txt", "ndx_tail.txt", "ped_hdr.txt", "ped_tail.txt"}) {
      pages.push_back(frame);
    }
    std::sort(pages.begin(), pages.end());
    EXPECT_EQ(made, pages);
    for (const std::string& name : made) EXPECT_EQ(folder.read(name), program.read(name)) << name;
    EXPECT_EQ(between, static_cast<int>(pages.size()) - 6);  // every chart but the first
    EXPECT_EQ(database.dir().list(), databaseFiles);
    EXPECT_EQ(sort.list(), std::vector<std::string>{});
  }
}

// A failure in the middle (a frame file that is gone when the first page closes)
// gives pedchart's message and ChartRunFailed, the work files gone; a run after it
// in the same process is whole. An exception of the caller's between two charts
// comes back as it is, the work files gone too.
TEST(ChartRunInFolder, AFailureComesBackAfterTheWorkFilesAreRemoved) {
  testsupport::OpenedDatabase database(family());
  family::FamilyRelations relations = family::readFamilyRelations();
  struct Failing {
    const char* what;
    bool tailMissing;
    bool callerThrows;
  } const cases[] = {{"no page tail", true, false}, {"the caller ends it", false, true}};
  for (const Failing& f : cases) {
    SCOPED_TRACE(f.what);
    ScratchDir folder;
    folder.copyExampleFrames();
    if (f.tailMissing) std::remove(folder.file("ped_tail.txt").c_str());
    HeldFolder held(folder.path());
    Console console;
    family::PafFamilyReader reader;
    driver::ChartRun run(reader);
    run.context.options.wholeFamily = 1;
    run.context.options.showNotes = 1;
    run.context.folder = held.descriptor();
    run.context.console = console.file();
    if (f.callerThrows) {
      run.context.betweenCharts = [] { throw std::runtime_error("stop"); };
    }
    testing::internal::CaptureStderr();
    if (f.tailMissing) {
      EXPECT_THROW(driver::runChartsInFolder(run, &relations), driver::ChartRunFailed);
      EXPECT_EQ(testing::internal::GetCapturedStderr(),
                "Unable to open input file ped_tail.txt. Aborting\n");
    } else {
      EXPECT_THROW(driver::runChartsInFolder(run, &relations), std::runtime_error);
      EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
    std::vector<std::string> left = folder.list();
    std::vector<std::string> expected = {"ndx_hdr.txt", "ndx_tail.txt", "ped_001.html",
                                         "ped_hdr.txt"};
    if (!f.tailMissing) expected.push_back("ped_tail.txt");
    EXPECT_EQ(left, expected);
  }
  ScratchDir folder;
  folder.copyExampleFrames();
  HeldFolder held(folder.path());
  Console console;
  family::PafFamilyReader reader;
  driver::ChartRun run(reader);
  run.context.folder = held.descriptor();
  run.context.console = console.file();
  driver::runChartsInFolder(run, nullptr);
  EXPECT_EQ(folder.read("ped_001.html").empty(), false);
  EXPECT_EQ(folder.list().size(), 4u + 3u);  // the frames, ped_001 to ped_002, the index
}

}  // namespace
