// ged2paf -f replacing a database all or nothing: the swap failed at each of its
// steps and killed at each of them (the swap's fault hook, PEDCHART_TEST_SWAP_FAULT),
// then a rerun of ged2paf or pedchart: the folder holds the old or the new database,
// whole, and pedchart charts the one or the other. A journal that cannot be finished
// is reported by both programs, which then change nothing; a link planted at a
// temporary name is left as it was.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "paf/paf_writer.h"
#include "support/bounded_run.h"
#include "support/e2e.h"
#include "support/paf_fixture.h"

#ifdef GED2PAF_BIN

namespace {

namespace fs = std::filesystem;
using testsupport::kPafFileNames;
using testsupport::RunResult;
using testsupport::ScratchDir;

using Contents = std::map<std::string, std::string>;

constexpr const char* kSwapFault = "PEDCHART_TEST_SWAP_FAULT";
// A full old database: a journal, five renames, a journal, five renames, a journal,
// five removals, the journal's removal.
constexpr int kSteps = 19;

const char* const kNewFamily =
    "0 HEAD\n1 CHAR ASCII\n0 @I1@ INDI\n1 NAME Ann /Ray/\n1 FAMC @F1@\n"
    "0 @I2@ INDI\n1 NAME Bob /Ray/\n1 SEX M\n0 @I3@ INDI\n1 NAME Cat /Ode/\n"
    "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I3@\n1 CHIL @I1@\n0 TRLR\n";

// Every entry of the folder: a file's bytes, a link's target after "-> ".
Contents contentsOf(const ScratchDir& dir) {
  Contents contents;
  for (const std::string& name : dir.list()) {
    std::string path = dir.file(name);
    contents[name] = fs::is_symlink(fs::symlink_status(path))
                         ? "-> " + fs::read_symlink(path).string()
                         : dir.read(name);
  }
  return contents;
}

Contents databaseIn(const ScratchDir& dir) {
  Contents files;
  for (const char* name : kPafFileNames) files[name] = dir.read(name);
  return files;
}

RunResult ged2paf(const ScratchDir& dir, const std::vector<std::string>& args,
                  const std::map<std::string, std::string>& env = {}) {
  return testsupport::runProgram(testsupport::ged2pafCommand(dir.path(), args, env));
}

// A run of pedchart; the pages it wrote are taken out of the folder again.
testsupport::BoundedRun pedchart(const ScratchDir& dir) {
  testsupport::BoundedRun run = testsupport::runBounded(dir, {"-r", "1", "-n", "1"});
  for (const auto& [name, page] : run.pages) fs::remove(dir.file(name));
  return run;
}

// The old database (the two-chart family) and the new one (kNewFamily), and their pages.
struct Databases {
  Contents oldFiles, newFiles;
  std::map<std::string, std::string> oldPages, newPages;
  Databases() {
    ScratchDir old;
    old.writeSimpleFrames();
    testsupport::writeDatabase(testsupport::twoChartFamily(), old);
    oldFiles = databaseIn(old);
    oldPages = pedchart(old).pages;
    ScratchDir fresh;
    fresh.writeSimpleFrames();
    fresh.write("new.ged", kNewFamily);
    EXPECT_EQ(ged2paf(fresh, {"new.ged"}).status, 0);
    newFiles = databaseIn(fresh);
    newPages = pedchart(fresh).pages;
  }
};

const Databases& databases() {
  static const Databases* made = new Databases;
  return *made;
}

// A folder with the old database, the frame files and the GEDCOM file of the new one.
struct Folder {
  ScratchDir dir;
  Contents start;
  Folder() {
    dir.writeSimpleFrames();
    dir.write("new.ged", kNewFamily);
    testsupport::writeDatabase(testsupport::twoChartFamily(), dir);
    start = contentsOf(dir);
  }
  // What the folder holds with the new database in the place of the old one.
  Contents withNewDatabase() const {
    Contents contents = start;
    for (const auto& [name, bytes] : databases().newFiles) contents[name] = bytes;
    return contents;
  }
  RunResult replace(const std::string& fault = "") const {
    if (fault.empty()) return ged2paf(dir, {"-f", "new.ged"});
    return ged2paf(dir, {"-f", "new.ged"}, {{kSwapFault, fault}});
  }
};

// What step n of a full swap does to which file, as the failure names it.
std::string stepProblem(int n) {
  if (n == 1 || n == 7 || n == 13) return "writing ged2paf.journal-tmp";
  if (n <= 6) return std::string("renaming ") + kPafFileNames[n - 2];
  if (n <= 12) return std::string("renaming ") + kPafFileNames[n - 8] + ".ged2paf-tmp";
  if (n <= 18) return std::string("removing ") + kPafFileNames[n - 14] + ".ged2paf-old";
  return "removing ged2paf.journal";
}

const std::string kPedchartFinished =
    "Finished the replacement of the database that ged2paf left unfinished.\n";
const std::string kGed2pafFinished =
    "ged2paf: .: finished the replacement of the database that an earlier run left unfinished\n";

TEST(DatabaseSwap, AFailureAtEachStepKeepsTheOldDatabaseOrLeavesTheNewOneToFinish) {
  const Databases& db = databases();
  for (int n = 1; n <= kSteps + 1; ++n) {
    SCOPED_TRACE("step " + std::to_string(n) + " fails");
    Folder folder;
    RunResult failed = folder.replace("fail:" + std::to_string(n));
    if (n == kSteps + 1) {  // there is no such step
      EXPECT_EQ(failed.status, 0) << failed.err;
      EXPECT_EQ(contentsOf(folder.dir), folder.withNewDatabase());
      break;
    }
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.out, "");
    std::string problem = stepProblem(n) + ": Input/output error";
    if (n <= 13) {
      // Undone at once: the folder as it was, nothing left of the new database.
      EXPECT_EQ(failed.err, "ged2paf: cannot replace the database in .: " + problem +
                                "; the folder is left as it was\n");
      EXPECT_EQ(contentsOf(folder.dir), folder.start);
      EXPECT_EQ(pedchart(folder.dir).pages, db.oldPages);
    } else {
      // The new database is in place; what is left of the old one goes with the next run.
      EXPECT_EQ(failed.err, "ged2paf: cannot finish replacing the database in .: " + problem +
                                "; the next ged2paf or pedchart run there finishes it\n");
      EXPECT_EQ(databaseIn(folder.dir), db.newFiles);
      testsupport::BoundedRun charted = pedchart(folder.dir);
      EXPECT_EQ(charted.result.status, 0);
      EXPECT_EQ(charted.result.err, kPedchartFinished);
      EXPECT_EQ(charted.pages, db.newPages);
      EXPECT_EQ(contentsOf(folder.dir), folder.withNewDatabase());
    }
    RunResult again = folder.replace();
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(contentsOf(folder.dir), folder.withNewDatabase());
  }
}

TEST(DatabaseSwap, AKillAtEachStepIsFinishedByTheNextRunOfEitherProgram) {
  const Databases& db = databases();
  for (int n = 1; n <= kSteps + 1; ++n) {
    for (bool byPedchart : {true, false}) {
      SCOPED_TRACE("killed before step " + std::to_string(n) + ", then " +
                   (byPedchart ? "pedchart" : "ged2paf -f"));
      Folder folder;
      RunResult killed = folder.replace("kill:" + std::to_string(n));
      if (n == kSteps + 1) {
        EXPECT_EQ(killed.status, 0) << killed.err;
        continue;
      }
      EXPECT_EQ(killed.status, 128 + SIGKILL);
      // Before the first journal nothing is replaced; from it on the swap goes ahead.
      bool started = n > 1;
      if (byPedchart) {
        testsupport::BoundedRun charted = pedchart(folder.dir);
        EXPECT_EQ(charted.result.status, 0);
        EXPECT_EQ(charted.result.err, started ? kPedchartFinished : "");
        EXPECT_EQ(charted.pages, started ? db.newPages : db.oldPages);
        EXPECT_EQ(databaseIn(folder.dir), started ? db.newFiles : db.oldFiles);
        EXPECT_FALSE(folder.dir.exists("ged2paf.journal"));
        for (const char* name : kPafFileNames) {
          EXPECT_FALSE(folder.dir.exists(std::string(name) + ".ged2paf-old")) << name;
        }
      } else {
        RunResult again = folder.replace();
        EXPECT_EQ(again.status, 0);
        EXPECT_EQ(again.err, started ? kGed2pafFinished : "");
        EXPECT_EQ(contentsOf(folder.dir), folder.withNewDatabase());
      }
    }
  }
}

TEST(DatabaseSwap, AJournalThatCannotBeFinishedIsReportedAndNothingChanges) {
  // The new files are all there under their temporary names, less those taken away.
  struct Case {
    const char* what;
    std::string journal;
    std::vector<std::string> removed;
    std::string problem;
  } cases[] = {
      {"a damaged journal",
       "ged2paf database swap\nstep sideways\n",
       {},
       "ged2paf.journal cannot be read or is damaged"},
      {"a new file missing before the backup",
       "ged2paf database swap\nstep backup\n",
       {"indiv2.dat.ged2paf-tmp"},
       "indiv2.dat.ged2paf-tmp is missing"},
      {"a file of neither database at the install",
       "ged2paf database swap\nstep install\n",
       {"marr2.dat", "marr2.dat.ged2paf-tmp"},
       "marr2.dat is missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Folder folder;
    for (const char* name : kPafFileNames) {
      fs::copy_file(folder.dir.file(name), folder.dir.file(std::string(name) + ".ged2paf-tmp"));
    }
    folder.dir.write("ged2paf.journal", c.journal);
    for (const std::string& name : c.removed) fs::remove(folder.dir.file(name));
    Contents before = contentsOf(folder.dir);

    testsupport::BoundedRun charted = pedchart(folder.dir);
    EXPECT_EQ(charted.result.status, 255);
    EXPECT_EQ(charted.result.out, "");
    EXPECT_EQ(charted.result.err,
              "The database is half replaced and the replacement cannot be finished: " + c.problem +
                  ". Aborting\n");
    EXPECT_EQ(contentsOf(folder.dir), before);

    RunResult imported = folder.replace();
    EXPECT_EQ(imported.status, 1);
    EXPECT_EQ(imported.err,
              "ged2paf: .: the database is half replaced and the replacement cannot be "
              "finished: " +
                  c.problem + "\n");
    EXPECT_EQ(contentsOf(folder.dir), before);
  }
}

TEST(DatabaseSwap, ALinkAtATemporaryNameIsLeftAndTheOldDatabaseKept) {
  // A symbolic or hard link at each of ged2paf's temporary names: refused, left as it
  // is, and what it leads to untouched.
  struct Case {
    std::string name;
    bool hard;
    std::string err;
  };
  std::vector<Case> cases;
  for (bool hard : {false, true}) {
    std::string reason = std::strerror(hard ? EMLINK : ELOOP);
    for (const char* name : kPafFileNames) {
      std::string temporary = std::string(name) + ".ged2paf-tmp";
      cases.push_back(
          {temporary, hard,
           "ged2paf: cannot write the database into .: ./" + temporary + ": " + reason + "\n"});
    }
    cases.push_back({"ged2paf.journal-tmp", hard,
                     std::string("ged2paf: cannot replace the database in .: writing "
                                 "ged2paf.journal-tmp: ") +
                         reason + "; the folder is left as it was\n"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + (c.hard ? " (hard link)" : " (symbolic link)"));
    Folder folder;
    ScratchDir elsewhere;
    elsewhere.write("target", "someone else's\n");
    if (c.hard) {
      fs::create_hard_link(elsewhere.file("target"), folder.dir.file(c.name));
    } else {
      fs::create_symlink(elsewhere.file("target"), folder.dir.file(c.name));
    }
    Contents before = contentsOf(folder.dir);
    RunResult run = folder.replace();
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(contentsOf(folder.dir), before);
    EXPECT_EQ(elsewhere.read("target"), "someone else's\n");
  }
}

}  // namespace

#else
TEST(DatabaseSwap, NeedsTheProgram) {
  GTEST_SKIP() << "ged2paf is not built";
}
#endif
