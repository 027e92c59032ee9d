// Chart runs one after the other in one process, each in its own folder with its own
// database and options, with no reset between them: every run gives, byte for byte,
// the status, output and files that the built pedchart gives for the same folder.
// And the chart engine's runs interleaved: two contexts over one database, their
// charts made in turn, each drawing what it draws alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "chart/chart.h"
#include "chart/index/name_index.h"
#include "chart/run_context.h"
#include "driver/driver.h"
#include "paf/paf_writer.h"
#include "support/e2e.h"
#include "support/paf_fixture.h"

namespace {

using testsupport::Person;
using testsupport::RunResult;
using testsupport::ScratchDir;

// A code page 437 family with notes over two charts.
paf::PafWriter notedFamily() {
  return testsupport::twoChartFamily(4);
}

// A UTF-8 family of two marriages and a line of fathers beyond one chart, with a
// man no chart of the cascade reaches.
paf::PafWriter wholeFamily() {
  paf::PafWriter w;
  w.setTextForm(paf::TextForm::kUtf8);
  uint16_t child =
      w.addPerson(Person("Åsa Märta", "Ström").born(paf::packDate(1950, 4, 2), "Umeå"));
  uint16_t line = child;
  for (int generation = 0; generation < 5; ++generation) {
    uint16_t father = w.addPerson(Person("Nils " + std::to_string(generation), "Ström", 'M')
                                      .born(paf::packDate(1920 - 30 * generation)));
    uint16_t mother =
        w.addPerson(Person("Brita", "Öberg").died(paf::packDate(1990 - 30 * generation), "Luleå"));
    uint16_t marriage = w.addMarriage(father, mother, paf::packDate(1945 - 30 * generation));
    w.addChild(marriage, line);
    line = father;
  }
  uint16_t secondWife = w.addPerson(Person("Karin", "Lind"));
  uint16_t secondMarriage = w.addMarriage(2, secondWife);
  w.addChild(secondMarriage, w.addPerson(Person("Olle", "Ström", 'M')));
  w.addPerson(Person("Per", "Ensam", 'M'));
  return w;
}

struct Job {
  const char* name;
  paf::PafWriter writer;
  std::vector<std::string> args;
};

std::vector<Job> jobs() {
  return {
      {"notes", notedFamily(), {"-n", "1", "-r", "1"}},
      {"whole family",
       wholeFamily(),
       {"-a", "1", "-R", "1", "-f", "fam", "-t", "Ström & Co", "-w", "where.txt"}},
      {"plain", notedFamily(), {"-r", "2", "-S", "7", "-C", "20"}},
  };
}

void prepare(const Job& job, const ScratchDir& dir) {
  testsupport::writeDatabase(job.writer, dir);
  dir.copyExampleFrames();
}

// A run of pedchart in this process in the folder, as the program runs it.
RunResult runHere(const ScratchDir& dir, const std::vector<std::string>& args) {
  std::vector<std::string> words{"pedchart"};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  RunResult result;
  result.status = driver::runPedchart(static_cast<int>(words.size()), argv.data());
  result.out = testing::internal::GetCapturedStdout();
  result.err = testing::internal::GetCapturedStderr();
  std::filesystem::current_path(previous);
  return result;
}

void expectSameRun(const RunResult& inProcess, const ScratchDir& here, const RunResult& program,
                   const ScratchDir& there) {
  EXPECT_EQ(inProcess.status, program.status);
  EXPECT_EQ(inProcess.out, program.out);
  EXPECT_EQ(inProcess.err, program.err);
  ASSERT_EQ(here.list(), there.list());
  for (const std::string& name : there.list()) {
    EXPECT_EQ(here.read(name), there.read(name)) << name;
  }
}

TEST(RunsInOneProcess, EachRunIsTheProgramsRunByteForByte) {
  std::vector<Job> all = jobs();
  std::vector<ScratchDir> programDirs(all.size());
  std::vector<RunResult> programRuns;
  for (size_t i = 0; i < all.size(); ++i) {
    prepare(all[i], programDirs[i]);
    programRuns.push_back(testsupport::runPedchart(programDirs[i].path(), all[i].args));
    ASSERT_EQ(programRuns[i].status, 0) << all[i].name << ": " << programRuns[i].err;
  }
  // Every job twice, the second round after all the others ran in this process.
  for (int round = 0; round < 2; ++round) {
    for (size_t i = 0; i < all.size(); ++i) {
      SCOPED_TRACE(std::string(all[i].name) + ", round " + std::to_string(round + 1));
      ScratchDir dir;
      prepare(all[i], dir);
      RunResult run = runHere(dir, all[i].args);
      expectSameRun(run, dir, programRuns[i], programDirs[i]);
    }
  }
}

// A run that ends on a fatal condition leaves nothing to the next one.
TEST(RunsInOneProcess, ARunAfterAFailedOneIsTheProgramsRun) {
  Job failing{"no frames", notedFamily(), {"-n", "1"}};
  ScratchDir failed;
  testsupport::writeDatabase(failing.writer, failed);
  failed.write("ped_hdr.txt", "<html>\n");  // no tail: the first page cannot be finished
  RunResult first = runHere(failed, failing.args);
  EXPECT_EQ(first.status, 255);

  Job next = std::move(jobs()[0]);
  ScratchDir programDir;
  prepare(next, programDir);
  RunResult program = testsupport::runPedchart(programDir.path(), next.args);
  ScratchDir dir;
  prepare(next, dir);
  expectSameRun(runHere(dir, next.args), dir, program, programDir);
}

// The cascade of one context, a chart at a time, each chart's page and progress
// lines kept; the index lines go to a file of the cascade's own.
class Cascade {
 public:
  Cascade(std::string name, int16_t showRin, int16_t showNotes, uint16_t subject)
      : name_(std::move(name)), subject_(subject) {
    context_.options.showRin = showRin;
    context_.options.showNotes = showNotes;
    context_.options.filePrefix = name_;
    context_.continuations.create();
    context_.placements.create(paf::rin_max);
    EXPECT_TRUE(context_.indexFile.open(name_ + "_index", "w"));
    context_.state = {1, 0, 1};
  }
  ~Cascade() { chart::removeNotesWorkFile(context_.notes); }

  // Makes the next chart; false when the cascade is complete.
  bool step() {
    uint16_t subject = subject_;
    uint16_t spouse = 0;
    if (charts_ > 0) {
      workfiles::ContinuationEntry entry;
      if (context_.continuations.read(entry, charts_ - 1) == 0) return false;
      context_.state.currentChart = entry.chartNumber;
      context_.state.currentGeneration = entry.generation;
      subject = static_cast<uint16_t>(entry.subjectRin);
      spouse = static_cast<uint16_t>(entry.spouseRin);
    }
    std::string pageName = name_ + "_" + std::to_string(charts_) + ".html";
    platform::OutFile page;
    EXPECT_TRUE(page.open(pageName, "w"));
    testing::internal::CaptureStdout();
    chart::buildChart(context_, page, 4, subject, spouse);
    std::string progress = testing::internal::GetCapturedStdout();
    page.closeChecked();
    made_.push_back(progress + testsupport::readFile(pageName));
    ++charts_;
    return true;
  }
  void finish() {
    while (step()) {
    }
    context_.indexFile.closeChecked();
    made_.push_back(testsupport::readFile(name_ + "_index"));
  }
  const std::vector<std::string>& made() const { return made_; }

 private:
  std::string name_;
  uint16_t subject_;
  chart::RunContext context_;
  int charts_ = 0;
  std::vector<std::string> made_;  // each chart's progress lines and page, the index
};

TEST(RunsInOneProcess, ContextsSideBySideDrawWhatEachDrawsAlone) {
  paf::PafWriter w = testsupport::twoChartFamily(3);
  uint16_t cousin = w.addPerson(Person("Cousin", "Lee", 'M'));
  w.addChild(w.addMarriage(4, 5), cousin);  // the son of John's grandparents
  testsupport::OpenedDatabase db(w);
  struct Side {
    const char* name;
    int16_t showRin, showNotes;
    uint16_t subject;
  } sides[] = {{"a", 0, 1, 1}, {"b", 1, 0, cousin}};
  std::vector<std::vector<std::string>> alone;
  for (const Side& side : sides) {
    Cascade cascade(side.name, side.showRin, side.showNotes, side.subject);
    cascade.finish();
    alone.push_back(cascade.made());
  }
  // The same cascades again, a chart of one, then a chart of the other.
  Cascade first(sides[0].name, sides[0].showRin, sides[0].showNotes, sides[0].subject);
  Cascade second(sides[1].name, sides[1].showRin, sides[1].showNotes, sides[1].subject);
  for (bool more = true; more;) more = first.step() | second.step();
  first.finish();
  second.finish();
  EXPECT_EQ(first.made(), alone[0]);
  EXPECT_EQ(second.made(), alone[1]);
  // Each drew John's grandparents in full on its own first chart: the one's charts
  // are no references to the other's.
  ASSERT_GE(alone[1].size(), 2u);
  EXPECT_EQ(alone[1][0].find("same person"), std::string::npos);
}

}  // namespace
