// Support for tests that call the modules in this process: a scratch folder that is
// the working directory while the object lives (the work files have fixed names in
// the current directory), and a call that is expected to end the run, with the
// messages it wrote on standard output and the error stream.
//   WorkingScratchDir dir; ... EndedRun r = expectEndedRun([] { ... });
//   linkToFullDevice(name) for write failures
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/fatal.h"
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

// Makes the name lead to a device on which every write fails; false when the host
// has no such device (the test should skip).
inline bool linkToFullDevice(const std::string& name) {
  if (!std::filesystem::exists("/dev/full")) return false;
  std::filesystem::create_symlink("/dev/full", name);
  return true;
}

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
