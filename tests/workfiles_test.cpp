// The binary work files of a run: the cross-reference slots of "rin_file.$$$" and
// the entries of "contfile.$$$", byte for byte, with their failure messages, in the
// 16-bit layouts of a plain run and the 32-bit ones of a whole-family run, and the
// 32-bit RINs of a family whose RINs pass 65,535.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "paf/paf_file.h"
#include "support/in_process.h"
#include "workfiles/continuations.h"
#include "workfiles/placements.h"

namespace {

namespace fs = std::filesystem;
using testsupport::EndedRun;
using testsupport::expectEndedRun;
using testsupport::WorkingScratchDir;
using workfiles::ContinuationEntry;
using workfiles::RinPlacement;

// The values are ints because a list of chars would refuse 0xFE as a narrowing where char is
// signed; the cast keeps the low eight bits, so any byte can be written as it stands in the file.
std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out.push_back(static_cast<char>(v));
  return out;
}

class WorkFilesTest : public ::testing::Test {
 protected:
  void TearDown() override { paf::rin_max = 0; }

  WorkingScratchDir dir;
  workfiles::PlacementFile placements;
  workfiles::ContinuationQueue queue;
};

// Both streams are compared exactly, so a message on the wrong one fails too. The failures to
// open, add to or read a file are expected on standard output, the failures to write on standard
// error.
void expectEnded(const EndedRun& run, const std::string& out, const std::string& err) {
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(run.out, out);
  EXPECT_EQ(run.err, err);
}

// --- rin_file.$$$ ---

TEST_F(WorkFilesTest, PlacementFileHoldsOneZeroSlotPerRinFromZero) {
  paf::rin_max = 1;
  placements.create(paf::rin_max);
  EXPECT_EQ(dir.read("rin_file.$$$"), std::string(8, '\0'));

  paf::rin_max = 65535;  // the highest RIN there can be: the count does not wrap
  placements.create(paf::rin_max);
  EXPECT_EQ(fs::file_size("rin_file.$$$"), 4u * 65536u);
}

TEST_F(WorkFilesTest, PlacementSlotsAreLittleEndianAtFourTimesTheRin) {
  paf::rin_max = 40000;
  placements.create(paf::rin_max);
  EXPECT_EQ(placements.write({-2, 14, 1}, 3), 1);
  EXPECT_EQ(placements.write({0x1234, 8, 1}, 16384), 1);  // beyond the first 64 KB
  EXPECT_EQ(placements.write({300, 0, 1}, 40000), 1);     // RIN = rin_max
  // The slots are held in memory; the file gets them when a fatal error leaves it.
  EXPECT_EQ(dir.read("rin_file.$$$"), std::string(4u * 40001u, '\0'));
  placements.writeOut();

  std::string file = dir.read("rin_file.$$$");
  ASSERT_EQ(file.size(), 4u * 40001u);
  EXPECT_EQ(file.substr(12, 4), bytes({0xFE, 0xFF, 14, 1}));
  EXPECT_EQ(file.substr(4 * 16384, 4), bytes({0x34, 0x12, 8, 1}));
  EXPECT_EQ(file.substr(4 * 40000, 4), bytes({0x2C, 0x01, 0, 1}));
  EXPECT_EQ(file.substr(0, 12), std::string(12, '\0'));
  EXPECT_EQ(file.substr(16, 4 * 16384 - 16), std::string(4 * 16384 - 16, '\0'));

  RinPlacement read;
  EXPECT_EQ(placements.read(read, 16384), 1);
  EXPECT_EQ(read.chartNumber, 0x1234);
  EXPECT_EQ(read.positionIndex, 8);
  EXPECT_EQ(read.placed, 1);
  read = {};
  placements.read(read, 3);
  EXPECT_EQ(read.chartNumber, -2);
  read = {};
  placements.read(read, 39999);  // never placed
  EXPECT_EQ(read.placed, 0);
  EXPECT_EQ(read.chartNumber, 0);

  placements.write({5, 0, 1}, 16384);  // a later placement overwrites
  read = {};
  placements.read(read, 16384);
  EXPECT_EQ(read.chartNumber, 5);
  EXPECT_EQ(read.positionIndex, 0);
}

TEST_F(WorkFilesTest, PlacementBeyondTheEndExtendsTheFileAndReadsBeyondItAreNotPlaced) {
  paf::rin_max = 2;
  placements.create(paf::rin_max);
  EXPECT_EQ(placements.write({9, 3, 1}, 10), 1);
  placements.writeOut();
  EXPECT_EQ(dir.read("rin_file.$$$"), std::string(40, '\0') + bytes({9, 0, 3, 1}));

  RinPlacement read;  // cleared by the caller
  EXPECT_EQ(placements.read(read, 20), 1);
  EXPECT_EQ(read.chartNumber, 0);
  EXPECT_EQ(read.placed, 0);
  // Beyond the end of the file a placement stays as the caller left it.
  RinPlacement untouched{7, 5, 1};
  EXPECT_EQ(placements.read(untouched, 11), 1);
  EXPECT_EQ(untouched.chartNumber, 7);
  EXPECT_EQ(untouched.positionIndex, 5);
}

TEST_F(WorkFilesTest, PlacementsWrittenOutOnlyWhileTheFileIsHeld) {
  paf::rin_max = 3;
  placements.create(paf::rin_max);
  placements.write({2, 1, 1}, 3);
  placements.writeOut();
  placements.writeOut();  // the same bytes again
  EXPECT_EQ(dir.read("rin_file.$$$"), std::string(12, '\0') + bytes({2, 0, 1, 1}));
  placements.remove();
  placements.writeOut();  // removed: not made again
  EXPECT_FALSE(dir.exists("rin_file.$$$"));
}

TEST_F(WorkFilesTest, PlacementFileFailuresEndTheRunOnStandardOutput) {
  fs::create_directory("rin_file.$$$");
  expectEnded(expectEndedRun([this] { placements.create(paf::rin_max); }),
              "Unable to add to tmp file rin_file.$$$\n", "");
  fs::remove("rin_file.$$$");

  RinPlacement placement;
  expectEnded(expectEndedRun([&] { placements.read(placement, 1); }),
              "Unable to open tmp file rin_file.$$$\n", "");
  expectEnded(expectEndedRun([&] { placements.write(placement, 1); }),
              "Unable to open tmp file rin_file.$$$\n", "");
}

TEST_F(WorkFilesTest, PlacementFileThatCannotBeWrittenEndsTheRun) {
  if (!testsupport::FullDeviceFor::available()) GTEST_SKIP() << "no /dev/full on this host";
  testsupport::FullDeviceFor full("rin_file.$$$");
  paf::rin_max = 3;
  expectEnded(expectEndedRun([this] { placements.create(paf::rin_max); }), "",
              "Unable to write output file rin_file.$$$. Aborting\n");
}

TEST_F(WorkFilesTest, RemovedPlacementFileIsGone) {
  paf::rin_max = 1;
  placements.create(paf::rin_max);
  placements.remove();
  EXPECT_FALSE(dir.exists("rin_file.$$$"));
  placements.remove();  // nothing there: passed over
}

// --- contfile.$$$ ---

TEST_F(WorkFilesTest, ContinuationEntriesAreTwelveLittleEndianBytes) {
  queue.create();
  EXPECT_EQ(dir.read("contfile.$$$"), "");
  queue.append({1, -2, 300, 8, 1, 5});
  queue.append({40000 - 65536, 0, 1000, 15, 999, 9});
  EXPECT_EQ(dir.read("contfile.$$$"), "");  // held in memory until written out
  queue.writeOut();
  EXPECT_EQ(dir.read("contfile.$$$"),
            bytes({1,    0,    0xFE, 0xFF, 0x2C, 1, 8,  0, 1,    0, 5, 0,  //
                   0x40, 0x9C, 0,    0,    0xE8, 3, 15, 0, 0xE7, 3, 9, 0}));

  ContinuationEntry entry;
  ASSERT_EQ(queue.read(entry, 1), 1);
  EXPECT_EQ(static_cast<uint16_t>(entry.subjectRin), 40000);
  EXPECT_EQ(entry.spouseRin, 0);
  EXPECT_EQ(entry.chartNumber, 1000);
  EXPECT_EQ(entry.parentPosition, 15);
  EXPECT_EQ(entry.parentChart, 999);
  EXPECT_EQ(entry.generation, 9);
  ASSERT_EQ(queue.read(entry, 0), 1);
  EXPECT_EQ(entry.spouseRin, -2);
}

TEST_F(WorkFilesTest, ReadingPastTheLastEntryYieldsNothingWithoutOpeningTheFile) {
  queue.create();
  ContinuationEntry entry;
  fs::remove("contfile.$$$");  // would end the run if it were opened
  auto run = expectEndedRun([&] { EXPECT_EQ(queue.read(entry, 0), 0); });
  EXPECT_FALSE(run.ended);
  EXPECT_EQ(run.out + run.err, "");

  queue.append({7, 8, 2, 9, 1, 5});
  ASSERT_EQ(queue.read(entry, 0), 1);
  EXPECT_EQ(entry.subjectRin, 7);
  EXPECT_EQ(queue.read(entry, 1), 0);
  EXPECT_EQ(queue.read(entry, -1), 0);  // positioning before the start fails
}

TEST_F(WorkFilesTest, EntriesBeyondTheFirst64KAreReadAtTheirOwnOffset) {
  queue.create();
  for (int i = 0; i < 5470; ++i) {
    queue.append({static_cast<int16_t>(i), 0, static_cast<int16_t>(i + 2), 8, 1, 5});
  }
  // The first 4,096 entries went into the file as one batch, the rest are held.
  EXPECT_EQ(fs::file_size("contfile.$$$"), 12u * 4096u);
  for (int16_t index : {0, 4095, 4096, 5461, 5462, 5469}) {
    ContinuationEntry entry;
    ASSERT_EQ(queue.read(entry, index), 1);
    EXPECT_EQ(entry.subjectRin, index);
    EXPECT_EQ(entry.chartNumber, index + 2);
  }
  queue.writeOut();
  EXPECT_EQ(fs::file_size("contfile.$$$"), 12u * 5470u);
  queue.writeOut();  // nothing more to write
  EXPECT_EQ(fs::file_size("contfile.$$$"), 12u * 5470u);
}

TEST_F(WorkFilesTest, EntriesOfTheFileReadInAnyOrderAcrossItsBlocks) {
  queue.create();
  for (int i = 0; i < 4200; ++i) queue.append({i, 0, i + 2, 8, 1, 5});
  ASSERT_EQ(fs::file_size("contfile.$$$"), 12u * 4096u);
  for (int index : {0, 1, 255, 256, 257, 4095, 3000, 10, 4096, 4100, 511, 512, 3839, 3840}) {
    ContinuationEntry entry;
    ASSERT_EQ(queue.read(entry, index), 1);
    EXPECT_EQ(entry.subjectRin, index);
    EXPECT_EQ(entry.chartNumber, index + 2);
  }
  // A file that ends early gives what it holds; the rest of the entry stays as given.
  fs::resize_file("contfile.$$$", 12u * 1000u + 4u);
  ContinuationEntry entry{-1, -1, -1, -1, -1, -1};
  ASSERT_EQ(queue.read(entry, 2000), 1);
  EXPECT_EQ(entry.subjectRin, -1);
  EXPECT_EQ(entry.generation, -1);
  ASSERT_EQ(queue.read(entry, 1000), 1);
  EXPECT_EQ(entry.subjectRin, 1000);
  EXPECT_EQ(entry.spouseRin, 0);
  EXPECT_EQ(entry.chartNumber, -1);
}

TEST_F(WorkFilesTest, NewQueueForgetsTheEntriesOfAnEarlierRun) {
  queue.create();
  queue.append({3, 0, 2, 8, 1, 5});
  queue.create();
  ContinuationEntry entry;
  EXPECT_EQ(queue.read(entry, 0), 0);
  EXPECT_EQ(dir.read("contfile.$$$"), "");

  // The queue of another run in this process holds none of them.
  queue.append({3, 0, 2, 8, 1, 5});
  workfiles::ContinuationQueue another;
  EXPECT_EQ(another.read(entry, 0), 0);
  EXPECT_EQ(queue.read(entry, 0), 1);
}

TEST_F(WorkFilesTest, ContinuationFileFailuresEndTheRunOnStandardOutput) {
  fs::create_directory("contfile.$$$");
  expectEnded(expectEndedRun([this] { queue.create(); }), "Unable to open tmp file contfile.$$$\n",
              "");
  expectEnded(expectEndedRun([this] { queue.append({}); }),
              "Unable to add to tmp file contfile.$$$\n", "");
  fs::remove("contfile.$$$");

  ContinuationEntry entry;
  expectEnded(expectEndedRun([&] { queue.read(entry, 0); }),
              "Unable read chart continuation file contfile.$$$\n", "");
}

TEST_F(WorkFilesTest, ContinuationThatCannotBeWrittenEndsTheRun) {
  if (!testsupport::FullDeviceFor::available()) GTEST_SKIP() << "no /dev/full on this host";
  testsupport::FullDeviceFor full("contfile.$$$");
  expectEnded(expectEndedRun([this] {
                queue.append({1, 2, 3, 4, 5, 6});
              }),
              "", "Unable to write output file contfile.$$$. Aborting\n");
}

TEST_F(WorkFilesTest, RemovedContinuationQueueIsGone) {
  queue.create();
  queue.remove();
  EXPECT_FALSE(dir.exists("contfile.$$$"));
}

// --- the layouts of a whole-family run: 32-bit chart numbers ---

TEST_F(WorkFilesTest, WideSlotsHoldThirtyTwoBitChartNumbersAtSixTimesTheRin) {
  paf::rin_max = 65535;
  placements.create(paf::rin_max, workfiles::ChartNumberWidth::k32);
  EXPECT_EQ(fs::file_size("rin_file.$$$"), 6u * 65536u);
  EXPECT_EQ(placements.write({100000, 14, 1}, 3), 1);
  EXPECT_EQ(placements.write({32768, 0, 1}, 65535), 1);
  RinPlacement read;
  placements.read(read, 3);
  EXPECT_EQ(read.chartNumber, 100000);
  EXPECT_EQ(read.positionIndex, 14);
  placements.read(read, 65535);
  EXPECT_EQ(read.chartNumber, 32768);
  placements.writeOut();
  std::string file = dir.read("rin_file.$$$");
  ASSERT_EQ(file.size(), 6u * 65536u);
  EXPECT_EQ(file.substr(18, 6), bytes({0xA0, 0x86, 0x01, 0x00, 14, 1}));
  EXPECT_EQ(file.substr(6 * 65535, 6), bytes({0x00, 0x80, 0x00, 0x00, 0, 1}));
  EXPECT_EQ(file.substr(0, 18), std::string(18, '\0'));

  // A later run of the plain kind has its 4-byte slots again.
  paf::rin_max = 2;
  placements.create(paf::rin_max);
  EXPECT_EQ(fs::file_size("rin_file.$$$"), 12u);
}

TEST_F(WorkFilesTest, WideQueueCountsPast32767WithSixteenByteEntries) {
  queue.create(workfiles::ChartNumberWidth::k32);
  constexpr int kEntries = 40000;
  for (int i = 0; i < kEntries; ++i) {
    queue.append({static_cast<int16_t>(i), 7, 30000 + i, 9, 70000 + i, 5});
  }
  for (int index : {0, 4096, 32767, 32768, kEntries - 1}) {
    ContinuationEntry entry;
    ASSERT_EQ(queue.read(entry, index), 1) << index;
    EXPECT_EQ(entry.chartNumber, 30000 + index);
    EXPECT_EQ(entry.parentChart, 70000 + index);
    EXPECT_EQ(entry.parentPosition, 9);
    EXPECT_EQ(entry.generation, 5);
  }
  ContinuationEntry entry;
  EXPECT_EQ(queue.read(entry, kEntries), 0);
  queue.writeOut();
  std::string file = dir.read("contfile.$$$");
  ASSERT_EQ(file.size(), 16u * kEntries);
  // Entry 1: subject 1, spouse 7, chart 30001, parent position 9, parent chart 70001,
  // generation 5.
  EXPECT_EQ(file.substr(16, 16),
            bytes({1, 0, 7, 0, 0x31, 0x75, 0, 0, 9, 0, 0x71, 0x11, 0x01, 0, 5, 0}));
}

// A plain run's queue counts in 16 bits as it always has: after 32,768 entries the
// count has wrapped, the last entry is still read, and the index a plain run asks for
// next (-32768) is the end.
TEST_F(WorkFilesTest, PlainQueueCountWrapsAt16Bits) {
  queue.create();
  for (int i = 0; i < 32768; ++i) queue.append({1, 0, 2, 8, 1, 5});
  ContinuationEntry entry;
  EXPECT_EQ(queue.read(entry, 32767), 1);
  EXPECT_EQ(queue.read(entry, -32768), 0);
}

// --- the layouts of a family of more than 65,535 people: 32-bit RINs ---

TEST(RinWidth, SixteenBitsUpTo65535AndThirtyTwoBeyond) {
  EXPECT_EQ(workfiles::rinWidthFor(0), workfiles::RinWidth::k16);
  EXPECT_EQ(workfiles::rinWidthFor(65535), workfiles::RinWidth::k16);
  EXPECT_EQ(workfiles::rinWidthFor(65536), workfiles::RinWidth::k32);
  EXPECT_EQ(workfiles::rinWidthFor(4000000), workfiles::RinWidth::k32);
}

// The RINs take 4 bytes each, in front; the chart numbers keep the width of the run.
TEST_F(WorkFilesTest, WideRinEntriesHoldThirtyTwoBitRins) {
  struct Case {
    workfiles::ChartNumberWidth chartNumbers;
    size_t entryLength;
    std::string second;  // entry 1 on disk
  };
  const Case cases[] = {
      {workfiles::ChartNumberWidth::k16, 16,
       bytes({0x71, 0x11, 0x01, 0, 0xFF, 0xFF, 0, 0, 0x2D, 1, 9, 0, 2, 0, 5, 0})},
      {workfiles::ChartNumberWidth::k32, 20,
       bytes({0x71, 0x11, 0x01, 0, 0xFF, 0xFF, 0, 0, 0x2D, 1, 0, 0, 9, 0, 2, 0, 0, 0, 5, 0})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entryLength);
    queue.create(c.chartNumbers, workfiles::RinWidth::k32);
    queue.append({70000, 0, 300, 9, 1, 5});
    queue.append({70000 + 1, 65535, 301, 9, 2, 5});
    ContinuationEntry entry;
    ASSERT_EQ(queue.read(entry, 1), 1);
    EXPECT_EQ(queue.rinOf(entry.subjectRin), 70001u);
    EXPECT_EQ(queue.rinOf(entry.spouseRin), 65535u);
    EXPECT_EQ(entry.chartNumber, 301);
    EXPECT_EQ(entry.parentChart, 2);
    queue.writeOut();
    std::string file = dir.read("contfile.$$$");
    ASSERT_EQ(file.size(), 2 * c.entryLength);
    EXPECT_EQ(file.substr(c.entryLength), c.second);
    queue.remove();
  }
  // A queue of 16-bit RINs gives each RIN as the unsigned 16-bit number it holds.
  queue.create();
  queue.append({40000, 65535, 2, 8, 1, 5});
  ContinuationEntry entry;
  ASSERT_EQ(queue.read(entry, 0), 1);
  EXPECT_EQ(queue.rinOf(entry.subjectRin), 40000u);
  EXPECT_EQ(queue.rinOf(entry.spouseRin), 65535u);
}

// RINs beyond 65,535 index the placement file as any other: the slot of RIN r at
// 4 r (6 r with wide chart numbers), the zero slots written in more than one piece.
TEST_F(WorkFilesTest, PlacementsOfRinsBeyond65535) {
  for (auto width : {workfiles::ChartNumberWidth::k16, workfiles::ChartNumberWidth::k32}) {
    size_t slot = width == workfiles::ChartNumberWidth::k16 ? 4 : 6;
    placements.create(200000, width);
    EXPECT_EQ(fs::file_size("rin_file.$$$"), slot * 200001u);
    EXPECT_EQ(placements.write({7, 3, 1}, 65536), 1);
    EXPECT_EQ(placements.write({9, 14, 1}, 200000), 1);
    EXPECT_EQ(placements.write({11, 1, 1}, 200005), 1);  // the file grows to hold it
    RinPlacement read;
    placements.read(read, 200000);
    EXPECT_EQ(read.chartNumber, 9);
    EXPECT_EQ(read.positionIndex, 14);
    RinPlacement unplaced;
    placements.read(unplaced, 131072);
    EXPECT_EQ(unplaced.placed, 0);
    placements.writeOut();
    std::string file = dir.read("rin_file.$$$");
    ASSERT_EQ(file.size(), slot * 200006u);
    EXPECT_EQ(file.substr(slot * 65536, slot).back(), 1);
    EXPECT_EQ(static_cast<unsigned char>(file[slot * 65536]), 7);
    EXPECT_EQ(static_cast<unsigned char>(file[slot * 200005]), 11);
    EXPECT_EQ(file.substr(slot * 65537, slot * (200000 - 65537)),
              std::string(slot * (200000 - 65537), '\0'));
  }
}

}  // namespace
