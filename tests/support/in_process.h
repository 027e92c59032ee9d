// Support for tests that call the modules in this process: a scratch folder that is
// the working directory while the object lives (the work files have fixed names in
// the current directory), and a call that is expected to end the run, with the
// messages it wrote on standard output and the error stream.
//   WorkingScratchDir dir; ... EndedRun r = expectEndedRun([] { ... });
//   FullDeviceFor full(name) for write failures
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/ending/fatal.h"
#include "support/e2e.h"

namespace testsupport {

class WorkingScratchDir : public ScratchDir {
 public:
  WorkingScratchDir() : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(path());
  }
  ~WorkingScratchDir() { std::filesystem::current_path(previous_); }

 private:
  std::filesystem::path previous_;
};

// While the object lives, every write to a file of that name that this process opens
// fails as on a full disk (the open hook, platform/files/safe_open.h). The hook needs the
// host's /dev/full: without it (available() false) the test should skip.
class FullDeviceFor {
 public:
  explicit FullDeviceFor(const std::string& name) {
    setenv(kOpenHook, openHook("full", name).second.c_str(), 1);
  }
  ~FullDeviceFor() { unsetenv(kOpenHook); }
  FullDeviceFor(const FullDeviceFor&) = delete;
  FullDeviceFor& operator=(const FullDeviceFor&) = delete;
  static bool available() { return std::filesystem::exists("/dev/full"); }
};

struct EndedRun {
  bool ended = false;  // the call threw platform::FatalExit
  std::string out;
  std::string err;
};

// Runs the call with both streams captured.
template <typename Call>
EndedRun expectEndedRun(Call call) {
  EndedRun result;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  try {
    call();
  } catch (const platform::FatalExit&) {
    result.ended = true;
  }
  result.out = testing::internal::GetCapturedStdout();
  result.err = testing::internal::GetCapturedStderr();
  return result;
}

}  // namespace testsupport
