// Frame files copied into every page: a run reads each one once, at its first copy,
// and copies it from memory from then on (a run never changes its frame files); the
// next run reads it anew, so a frame file rewritten, replaced or removed between two
// runs is seen (or its absence ends the run). One larger than 64 KB is read for
// every copy.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/ending/fatal.h"
#include "platform/files/files.h"
#include "support/in_process.h"
#include "textio/text_files.h"

namespace {

// What one copy of the frame file writes.
std::string copied(testsupport::WorkingScratchDir& dir, const char* frame) {
  platform::OutFile page;
  EXPECT_TRUE(page.open("page", "w"));
  textio::copyFrameFile(frame, page);
  page.closeChecked();
  return dir.read("page");
}

TEST(FrameFile, ARunReadsItOnceAndTheNextRunSeesItsChanges) {
  testsupport::WorkingScratchDir dir;
  textio::forgetFrameFiles();
  dir.write("frame.txt", "one\r\ntwo");
  EXPECT_EQ(copied(dir, "frame.txt"), "one\ntwo\n");
  EXPECT_EQ(textio::frameText("frame.txt"), "one\ntwo\n");

  // The same size, written again: the run goes on with what it read.
  dir.write("frame.txt", "ONE\r\nTWO");
  EXPECT_EQ(copied(dir, "frame.txt"), "one\ntwo\n");
  textio::forgetFrameFiles();
  EXPECT_EQ(copied(dir, "frame.txt"), "ONE\nTWO\n");

  // The same size and modification time, but another file in its place.
  timespec times[2];
  struct stat status;
  ASSERT_EQ(stat("frame.txt", &status), 0);
  times[0] = status.st_atim;
  times[1] = status.st_mtim;
  dir.write("other.txt", "AAA\r\nBBB");
  ASSERT_EQ(utimensat(AT_FDCWD, "other.txt", times, 0), 0);
  std::filesystem::rename("other.txt", "frame.txt");
  textio::forgetFrameFiles();
  EXPECT_EQ(textio::frameText("frame.txt"), "AAA\nBBB\n");
  EXPECT_EQ(copied(dir, "frame.txt"), "AAA\nBBB\n");

  std::filesystem::remove("frame.txt");
  EXPECT_EQ(copied(dir, "frame.txt"), "AAA\nBBB\n");
  textio::forgetFrameFiles();
  platform::OutFile page;
  ASSERT_TRUE(page.open("page", "w"));
  testing::internal::CaptureStderr();
  EXPECT_THROW(textio::copyFrameFile("frame.txt", page), platform::FatalExit);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Unable to open input file frame.txt. Aborting\n");
}

TEST(FrameFile, LargeFramesAreCopiedWholeEveryTime) {
  testsupport::WorkingScratchDir dir;
  textio::forgetFrameFiles();
  std::string large(200 * 1024, 'x');
  dir.write("frame.txt", large + "\n");
  EXPECT_EQ(copied(dir, "frame.txt"), large + "\n");
  EXPECT_EQ(copied(dir, "frame.txt"), large + "\n");
  dir.write("frame.txt", large + "y\n");
  EXPECT_EQ(copied(dir, "frame.txt"), large + "y\n");
}

}  // namespace
