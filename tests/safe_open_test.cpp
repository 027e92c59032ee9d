// Opening files to be written: a name not there is made new, empty and of the usual
// mode; a file already there is checked and emptied as before, and a link, a hard
// link, a folder or a FIFO there is refused with its error number, left as it was;
// the interrupt signals wait while a file is opened and held (without the signal
// mask), and one that came meanwhile then removes it and ends the process.
#include "platform/files/safe_open.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "platform/ending/interrupts.h"
#include "support/e2e.h"
#include "support/in_process.h"

namespace {

struct Case {
  const char* what;
  const char* mode;
  void (*plant)(testsupport::WorkingScratchDir&);
  int error;                 // 0: opened
  const char* contentAfter;  // what "f" holds after the opening (nullptr: not a file)
};

void nothing(testsupport::WorkingScratchDir&) {}
void fileWithText(testsupport::WorkingScratchDir& dir) {
  dir.write("f", "old text");
}
void symbolicLink(testsupport::WorkingScratchDir& dir) {
  dir.write("target", "target text");
  std::filesystem::create_symlink("target", "f");
}
void danglingLink(testsupport::WorkingScratchDir&) {
  std::filesystem::create_symlink("nowhere", "f");
}
void hardLink(testsupport::WorkingScratchDir& dir) {
  dir.write("target", "target text");
  std::filesystem::create_hard_link("target", "f");
}
void folder(testsupport::WorkingScratchDir&) {
  std::filesystem::create_directory("f");
}
void fifo(testsupport::WorkingScratchDir&) {
  ASSERT_EQ(mkfifo("f", 0600), 0);
}

TEST(SafeOpen, ANewNameIsMadeAndAnyOtherIsCheckedAsBefore) {
  const Case cases[] = {
      {"a new name, w", "w", nothing, 0, ""},
      {"a new name, a", "a", nothing, 0, ""},
      {"a file, w", "w", fileWithText, 0, ""},
      {"a file, a", "a", fileWithText, 0, "old text"},
      {"a symbolic link", "w", symbolicLink, ELOOP, nullptr},
      {"a dangling link", "w", danglingLink, ELOOP, nullptr},
      {"a hard link", "w", hardLink, platform::kLinkedFile, "target text"},
      {"a folder", "w", folder, EISDIR, nullptr},
      {"a FIFO nobody reads", "w", fifo, ENXIO, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::WorkingScratchDir dir;
    c.plant(dir);
    errno = 0;
    int descriptor = platform::openRegularFile(AT_FDCWD, "f", platform::fopenMode(c.mode), nullptr);
    int error = errno;
    if (c.error == 0) {
      ASSERT_GE(descriptor, 0);
      struct stat status;
      ASSERT_EQ(fstat(descriptor, &status), 0);
      EXPECT_TRUE(S_ISREG(status.st_mode));
      mode_t mask = umask(0);
      umask(mask);
      EXPECT_EQ(status.st_mode & 0777, 0666 & ~mask);
      EXPECT_EQ(write(descriptor, "new", 3), 3);
      close(descriptor);
      EXPECT_EQ(dir.read("f"), std::string(c.contentAfter) + "new");
      continue;
    }
    EXPECT_EQ(descriptor, -1);
    EXPECT_EQ(error, c.error);
    if (c.contentAfter != nullptr) {
      EXPECT_EQ(dir.read("f"), c.contentAfter);
    }
    if (std::filesystem::exists("target")) {
      EXPECT_EQ(dir.read("target"), "target text");
    }
  }
}

TEST(PostponedInterruptsDeathTest, ASignalWaitsForTheStepThenRemovesTheHeldFile) {
  testsupport::ScratchDir dir;
  std::string held = dir.file("page");
  EXPECT_EXIT(
      {
        platform::installInterruptCleanup();
        platform::InterruptRemoval removal;
        {
          platform::PostponedInterrupts step;
          int descriptor =
              platform::openRegularFile(AT_FDCWD, held.c_str(), platform::fopenMode("w"), nullptr);
          raise(SIGTERM);
          { platform::PostponedInterrupts inner; }
          // Still here: the signal waits for the outer step.
          if (descriptor < 0 || access(held.c_str(), F_OK) != 0) _exit(3);
          removal.hold(held.c_str());
        }
        _exit(4);
      },
      testing::KilledBySignal(SIGTERM), "");
  EXPECT_FALSE(std::filesystem::exists(held));
}

TEST(PostponedInterruptsDeathTest, WithoutAStepASignalActsAtOnce) {
  testsupport::ScratchDir dir;
  std::string held = dir.file("page");
  EXPECT_EXIT(
      {
        platform::installInterruptCleanup();
        { platform::PostponedInterrupts step; }
        platform::InterruptRemoval removal;
        int descriptor =
            platform::openRegularFile(AT_FDCWD, held.c_str(), platform::fopenMode("w"), &removal);
        if (descriptor < 0) _exit(3);
        raise(SIGINT);
        _exit(4);
      },
      testing::KilledBySignal(SIGINT), "");
  EXPECT_FALSE(std::filesystem::exists(held));
}

}  // namespace
