// Chart runs one after the other in one process, each in its own folder with its own
// database and options, with no reset between them: every run gives, byte for byte,
// the status, output and files that the built pedchart gives for the same folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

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

}  // namespace
