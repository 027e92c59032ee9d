// Runs on damaged databases: cycles through parents, marriage and note chains that
// loop, links beyond rin_max and beyond the end of every file, header counts that
// disagree with the files, empty, truncated, missing and unreadable files. Every run
// must end by itself with the messages of a damaged database and leave no work file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "paf/paf_file.h"
#include "paf/paf_writer.h"
#include "support/bounded_run.h"
#include "support/e2e.h"
#include "support/paf_fixture.h"

namespace {

namespace fs = std::filesystem;
using testsupport::BoundedRun;
using testsupport::kPafFileNames;
using testsupport::Person;
using testsupport::ScratchDir;

const std::vector<std::string> kNotesAndRins = {"-r", "1", "-n", "1", "-R", "1"};

// John (1) is the son of Tom (2) and Mary (3); Tom the son of Old Tom (4) and Ann (5).
// John and Tom have notes.
struct Family {
  paf::PafWriter w;
  uint16_t john, tom, mary, oldTom, ann, parents, grandparents;

  Family() {
    john = w.addPerson(Person("John", "Lee", 'M').born(paf::packDate(1900, 3, 12), "Leeds"));
    tom = w.addPerson(Person("Tom", "Lee", 'M').died(paf::packDate(1950), "York"));
    mary = w.addPerson(Person("Mary", "Smith"));
    oldTom = w.addPerson(Person("Old Tom", "Lee", 'M'));
    ann = w.addPerson(Person("Ann", "Brown"));
    parents = w.addMarriage(tom, mary, paf::packDate(1899), {"Leeds"});
    grandparents = w.addMarriage(oldTom, ann);
    w.addChild(parents, john);
    w.addChild(grandparents, tom);
    w.setNotes(john, {"Farmer.", "Second line."});
    w.setRawNotes(tom, {"first record", "second record", "third record"});
  }
};

BoundedRun runDatabase(const paf::PafWriter& w, const std::vector<std::string>& args,
                       const std::function<void(const ScratchDir&)>& damage = {}) {
  ScratchDir dir;
  dir.writeSimpleFrames();
  testsupport::writeDatabase(w, dir);
  if (damage) damage(dir);
  return testsupport::runBounded(dir, args);
}

// A complete run: status 0, the messages given, no work file left.
void expectCompleteRun(const BoundedRun& run, const std::string& err = "") {
  EXPECT_EQ(run.result.status, 0) << run.result.err;
  EXPECT_EQ(run.result.err, err);
  EXPECT_TRUE(run.leftOver.empty()) << run.leftOver.front();
  EXPECT_TRUE(run.pages.count("ped_001.html"));
  EXPECT_TRUE(run.pages.count("ped_ndx.html"));
}

void expectSameRun(const BoundedRun& run, const BoundedRun& expected) {
  EXPECT_EQ(run.result.status, expected.result.status);
  EXPECT_EQ(run.result.out, expected.result.out);
  EXPECT_EQ(run.result.err, expected.result.err);
  EXPECT_EQ(run.pages, expected.pages);
}

std::vector<std::string> pageNames(const BoundedRun& run) {
  std::vector<std::string> names;
  for (const auto& [name, text] : run.pages) names.push_back(name);
  return names;
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(DamagedDatabase, ParentCyclesEndOnceEveryoneHasBeenPlaced) {
  // His own father: positions 1, 2, 4 and 8 are John; chart 2 follows John from
  // position 8 and shows his father as the reference to that position.
  paf::PafWriter ownFather;
  uint16_t john = ownFather.addPerson(Person("John", "Lee", 'M'));
  uint16_t mary = ownFather.addPerson(Person("Mary", "Smith"));
  ownFather.addChild(ownFather.addMarriage(john, mary), john);
  // His own grandfather: John's father Tom is John's son.
  Family ownGrandfather;
  ownGrandfather.w.marriage(ownGrandfather.grandparents).husband = ownGrandfather.john;

  struct Case {
    const char* name;
    const paf::PafWriter& w;
    const char* reference;
  } cases[] = {{"own father", ownFather, "as no. 8 on chart no. 1"},
               {"own grandfather", ownGrandfather.w, "as no. 4 on chart no. 1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoundedRun run = runDatabase(c.w, kNotesAndRins);
    expectCompleteRun(run);
    EXPECT_EQ(pageNames(run),
              (std::vector<std::string>{"ped_001.html", "ped_002.html", "ped_ndx.html"}));
    EXPECT_TRUE(contains(run.pages["ped_002.html"], c.reference));
  }
}

TEST(DamagedDatabase, LoopingChainsReadAsTheChainCutWhereItComesBack) {
  // Tom's marriages: the chain starts after the marriage with Mary, so the walk for
  // that marriage goes round a chain of two others.
  auto marriageChain = [](bool loops) {
    Family f;
    uint16_t first = f.w.addMarriage(f.tom, f.w.addPerson(Person("Eve", "Hill")));
    uint16_t second = f.w.addMarriage(f.tom, f.w.addPerson(Person("Joan", "Hill")));
    f.w.individual(f.tom).firstMarriage = first;
    f.w.marriage(second).husbandNextMarriage = loops ? first : 0;
    return f;
  };
  // Tom's three note records: the last leads back to the first, second or third.
  auto noteChain = [](uint16_t lastNext) {
    Family f;
    uint16_t first = f.w.individual(f.tom).firstNote;
    f.w.note(first + 2).nextNote = lastNext == 0 ? 0 : static_cast<uint16_t>(first + lastNext - 1);
    return f;
  };
  BoundedRun cutMarriages = runDatabase(marriageChain(false).w, kNotesAndRins);
  expectCompleteRun(cutMarriages);
  expectSameRun(runDatabase(marriageChain(true).w, kNotesAndRins), cutMarriages);

  BoundedRun cutNotes = runDatabase(noteChain(0).w, kNotesAndRins);
  expectCompleteRun(cutNotes);
  for (uint16_t target : {1, 2, 3}) {
    SCOPED_TRACE("the last note record leads back to record " + std::to_string(target));
    expectSameRun(runDatabase(noteChain(target).w, kNotesAndRins), cutNotes);
  }
}

TEST(DamagedDatabase, LinksBeyondTheEndOfAFileAreReadErrorsAndTheRunGoesOn) {
  struct Case {
    const char* name;
    std::function<void(Family&)> damage;
    const char* message;
  } cases[] = {
      {"parents' marriage", [](Family& f) { f.w.individual(f.tom).parentsMarriage = 60000; },
       "Error in read 60000\n"},
      {"first marriage", [](Family& f) { f.w.individual(f.tom).firstMarriage = 60001; },
       "Error in read 60001\n"},
      {"next marriage",
       [](Family& f) {
         f.w.individual(f.tom).firstMarriage = f.grandparents;
         f.w.marriage(f.grandparents).wifeNextMarriage = 60002;
         f.w.marriage(f.grandparents).husbandNextMarriage = 60002;
       },
       "Error in read 60002\n"},
      {"surname piece", [](Family& f) { f.w.individual(f.john).surnamePiece = 60003; },
       "Error in read 60003\n"},
      {"place piece", [](Family& f) { f.w.individual(f.john).birthPlace.pieces[2] = 60004; },
       "Error in read 60004\n"},
      {"first note", [](Family& f) { f.w.individual(f.john).firstNote = 60005; },
       "Error in read 60005\n"},
      {"next note", [](Family& f) { f.w.note(f.w.individual(f.tom).firstNote).nextNote = 65535; },
       "Error in read 65535\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Family f;
    c.damage(f);
    BoundedRun run = runDatabase(f.w, kNotesAndRins);
    expectCompleteRun(run);
    EXPECT_TRUE(contains(run.result.out, c.message)) << run.result.out;
  }
}

TEST(DamagedDatabase, ParentsBeyondRinMaxAreDrawnWithoutReadingAnything) {
  Family f;
  f.w.marriage(f.parents).husband = 5000;
  f.w.marriage(f.parents).wife = 65535;
  BoundedRun run = runDatabase(f.w, kNotesAndRins);
  expectCompleteRun(run);
  EXPECT_FALSE(contains(run.result.out, "Error in read")) << run.result.out;
  // Both are found through the marriage and drawn as individuals without names; the
  // RIN prints as the unsigned number it is.
  EXPECT_TRUE(contains(run.pages["ped_ndx.html"], " 5000 ")) << run.pages["ped_ndx.html"];
  EXPECT_TRUE(contains(run.pages["ped_ndx.html"], " 65535 ")) << run.pages["ped_ndx.html"];
  EXPECT_TRUE(contains(run.pages["ped_001.html"], "?\?\?\?-65535")) << run.pages["ped_001.html"];
}

TEST(DamagedDatabase, HeaderCountsThatDisagreeWithTheFiles) {
  Family clean;
  BoundedRun cleanRun = runDatabase(clean.w, kNotesAndRins);
  expectCompleteRun(cleanRun);

  // Only the count of "indiv2.dat" is used: the others may say anything.
  for (int kind : {paf::kNameFile, paf::kMarriageFile, paf::kNotesFile, paf::kNameAddressFile}) {
    for (const char* count : {" 0", " 1", " 65535", "junk", ""}) {
      SCOPED_TRACE(std::string(kPafFileNames[kind]) + " count \"" + count + "\"");
      Family f;
      f.w.overrideHeaderCount(kind, count);
      expectSameRun(runDatabase(f.w, kNotesAndRins), cleanRun);
    }
  }

  // A count above the records: RINs up to it are read, beyond the file's end as errors.
  Family larger;
  larger.w.overrideHeaderCount(paf::kIndividualFile, " 200");
  larger.w.marriage(larger.grandparents).wife = 150;
  BoundedRun largerRun = runDatabase(larger.w, kNotesAndRins);
  expectCompleteRun(largerRun);
  EXPECT_TRUE(contains(largerRun.result.out, "Error in read 150\n"));

  // The highest count makes a cross-reference file of 65536 slots.
  Family highest;
  highest.w.overrideHeaderCount(paf::kIndividualFile, " 65535");
  expectCompleteRun(runDatabase(highest.w, kNotesAndRins));

  // A count below the records: the grandparents lie beyond rin_max.
  Family smaller;
  smaller.w.overrideHeaderCount(paf::kIndividualFile, " 3");
  BoundedRun smallerRun = runDatabase(smaller.w, kNotesAndRins);
  expectCompleteRun(smallerRun);
  EXPECT_FALSE(contains(smallerRun.pages["ped_ndx.html"], "Old Tom"));
  EXPECT_TRUE(contains(smallerRun.pages["ped_ndx.html"], "Tom"));
}

TEST(DamagedDatabase, EmptyAndTruncatedFiles) {
  struct Cut {
    const char* name;
    uintmax_t (*length)(uintmax_t size);
  } cuts[] = {{"empty", [](uintmax_t) -> uintmax_t { return 0; }},
              {"inside the header", [](uintmax_t) -> uintmax_t { return 5; }},
              {"inside the last record", [](uintmax_t size) -> uintmax_t { return size - 7; }}};
  Family f;
  for (int kind = 0; kind < paf::kPafFileCount; ++kind) {
    for (const Cut& cut : cuts) {
      SCOPED_TRACE(std::string(kPafFileNames[kind]) + " cut " + cut.name);
      BoundedRun run = runDatabase(f.w, kNotesAndRins, [&](const ScratchDir& dir) {
        std::string path = dir.file(kPafFileNames[kind]);
        fs::resize_file(path, cut.length(fs::file_size(path)));
      });
      expectCompleteRun(run);
    }
  }
  // Without any individual count the first chart is bare, and RIN 0 cannot be read.
  BoundedRun bare = runDatabase(
      f.w, {"-r", "1"}, [](const ScratchDir& dir) { fs::resize_file(dir.file("indiv2.dat"), 0); });
  expectCompleteRun(bare);
  EXPECT_EQ(bare.pages["ped_ndx.html"], "<index>\n</index>\n");
  BoundedRun rinZero = runDatabase(
      f.w, {"-r", "0"}, [](const ScratchDir& dir) { fs::resize_file(dir.file("indiv2.dat"), 0); });
  EXPECT_EQ(rinZero.result.status, 255);
  EXPECT_EQ(rinZero.result.err, "\nApplication err.  Must fill in rin_max. Aborting\n");
}

TEST(DamagedDatabase, EachMissingFileIsReportedAndTheRunGoesOn) {
  Family f;
  BoundedRun cleanRun = runDatabase(f.w, kNotesAndRins);
  for (int kind = 0; kind < paf::kPafFileCount; ++kind) {
    SCOPED_TRACE(kPafFileNames[kind]);
    BoundedRun run = runDatabase(f.w, kNotesAndRins, [&](const ScratchDir& dir) {
      fs::remove(dir.file(kPafFileNames[kind]));
    });
    expectCompleteRun(run, std::string("Cannot open ") + kPafFileNames[kind] + ".\n");
    if (kind == paf::kNameAddressFile) {
      EXPECT_EQ(run.pages, cleanRun.pages);
    }
    if (kind == paf::kIndividualFile) {
      EXPECT_EQ(run.pages["ped_ndx.html"], "<index>\n</index>\n");
    }
  }
}

TEST(DamagedDatabase, AFolderOrFifoInTheFilesPlaceIsReportedAndTheRunGoesOn) {
  Family f;
  BoundedRun cleanRun = runDatabase(f.w, kNotesAndRins);
  // Only a regular file is opened: a folder or a FIFO (which would block the run) is
  // refused as a file that cannot be opened.
  for (int kind = 0; kind < paf::kPafFileCount; ++kind) {
    for (const char* what : {"folder", "FIFO"}) {
      SCOPED_TRACE(std::string(kPafFileNames[kind]) + " is a " + what);
      BoundedRun run = runDatabase(f.w, kNotesAndRins, [&](const ScratchDir& dir) {
        std::string name = dir.file(kPafFileNames[kind]);
        fs::remove(name);
        if (std::string(what) == "folder") {
          fs::create_directory(name);
        } else {
          ASSERT_EQ(mkfifo(name.c_str(), 0600), 0);
        }
      });
      expectCompleteRun(run, std::string("Cannot open ") + kPafFileNames[kind] + ".\n");
      if (kind == paf::kNameAddressFile) {
        EXPECT_EQ(run.pages, cleanRun.pages);
      }
    }
  }
}

TEST(DamagedDatabase, AFileWithoutReadPermissionIsReportedAndTheRunGoesOn) {
  if (geteuid() == 0 && !testsupport::canRunUnprivileged()) {
    GTEST_SKIP() << "running as root without setpriv: a file without permissions stays readable";
  }
  Family f;
  for (int kind = 0; kind < paf::kPafFileCount; ++kind) {
    SCOPED_TRACE(std::string(kPafFileNames[kind]) + " without permissions");
    ScratchDir dir;
    dir.writeSimpleFrames();
    testsupport::writeDatabase(f.w, dir);
    fs::permissions(dir.file(kPafFileNames[kind]), fs::perms::none);
    fs::permissions(dir.path(), fs::perms::all);
    testsupport::BoundedOptions unprivileged;
    unprivileged.unprivileged = true;
    BoundedRun run = testsupport::runBounded(dir, kNotesAndRins, unprivileged);
    expectCompleteRun(run, std::string("Cannot open ") + kPafFileNames[kind] + ".\n");
  }
}

}  // namespace
