// Starting a child with posix_spawn, reading its output and waiting for it (see
// child_process.h). The pipe's ends are close-on-exec; the child gets the write end
// as its standard output through a dup2 action.
#include "site/process/child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>

#include "site/process/ending_signals.h"
#include "site/site_failure.h"

extern char** environ;

namespace site {
namespace {

// The environment of pedsite with the child's own variables set, as "NAME=value" texts.
std::vector<std::string> childEnvironment(const ChildSpec& child) {
  std::map<std::string, std::string> set(child.setEnv.begin(), child.setEnv.end());
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    std::string text = *entry;
    if (set.count(text.substr(0, text.find('='))) == 0) entries.push_back(text);
  }
  for (const auto& [name, value] : set) entries.push_back(name + "=" + value);
  return entries;
}

std::vector<char*> pointersTo(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

class SpawnActions {
 public:
  SpawnActions() { posix_spawn_file_actions_init(&actions_); }
  ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }
  SpawnActions(const SpawnActions&) = delete;
  SpawnActions& operator=(const SpawnActions&) = delete;
  posix_spawn_file_actions_t* get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

pid_t startChild(const ChildSpec& child, int outputFd) {
  SpawnActions actions;
  posix_spawn_file_actions_addopen(actions.get(), 0, "/dev/null", O_RDONLY, 0);
  if (child.output == ChildOutput::kDiscard) {
    posix_spawn_file_actions_addopen(actions.get(), 1, "/dev/null", O_WRONLY, 0);
  } else if (child.output == ChildOutput::kRead) {
    posix_spawn_file_actions_adddup2(actions.get(), outputFd, 1);
  }
  if (!child.workDir.empty()) {
    posix_spawn_file_actions_addchdir_np(actions.get(), child.workDir.c_str());
  }
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);

  std::vector<std::string> argTexts{child.name};
  argTexts.insert(argTexts.end(), child.args.begin(), child.args.end());
  std::vector<std::string> envTexts = childEnvironment(child);
  std::vector<char*> argv = pointersTo(argTexts);
  std::vector<char*> envp = pointersTo(envTexts);
  pid_t pid = 0;
  int error = posix_spawn(&pid, child.program.c_str(), actions.get(), &attributes, argv.data(),
                          envp.data());
  posix_spawnattr_destroy(&attributes);
  if (error != 0) fail("cannot run %s: %s", child.program.c_str(), std::strerror(error));
  return pid;
}

// Hands the child's output to onOutput until the pipe ends; a caught signal stops
// the reading (the child has been given the signal too).
void readOutput(int readFd, const std::function<void(std::string_view)>& onOutput) {
  char buffer[8192];
  while (caughtSignal() == 0) {
    ssize_t got = read(readFd, buffer, sizeof buffer);
    if (got > 0) {
      if (onOutput) onOutput(std::string_view(buffer, static_cast<size_t>(got)));
    } else if (got == 0 || errno != EINTR) {
      return;
    }
  }
}

int waitForChild(pid_t pid) {
  int waitStatus = 0;
  while (waitpid(pid, &waitStatus, 0) < 0) {
    if (errno != EINTR) return 128;
  }
  if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
  return WIFSIGNALED(waitStatus) ? 128 + WTERMSIG(waitStatus) : 128;
}

}  // namespace

int runChild(const ChildSpec& child, const std::function<void(std::string_view)>& onOutput) {
  checkInterrupted();
  int pipeFds[2] = {-1, -1};
  if (child.output == ChildOutput::kRead && pipe2(pipeFds, O_CLOEXEC) != 0) {
    fail("cannot run %s: %s", child.program.c_str(), std::strerror(errno));
  }
  pid_t pid = 0;
  try {
    pid = startChild(child, pipeFds[1]);
  } catch (...) {
    for (int fd : pipeFds) {
      if (fd >= 0) close(fd);
    }
    throw;
  }
  setRunningChild(pid);
  if (caughtSignal() != 0) kill(pid, caughtSignal());  // caught before the child was known
  if (child.output == ChildOutput::kRead) {
    close(pipeFds[1]);
    readOutput(pipeFds[0], onOutput);
    close(pipeFds[0]);
  }
  int status = waitForChild(pid);
  setRunningChild(0);
  checkInterrupted();
  return status;
}

}  // namespace site
