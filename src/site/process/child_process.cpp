// Starting a child with fork and exec, reading its output and waiting for it (see
// child_process.h). The pipes' ends are close-on-exec; the child gets the write end
// of the output pipe as its standard output through dup2.
#include "site/process/child_process.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <map>

#include "platform/ending/interrupts.h"
#include "site/failure/site_failure.h"
#include "site/process/ending_signals.h"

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

// What the child needs between fork and exec, made before the fork: the child may
// then make only async-signal-safe calls.
struct ChildLaunch {
  std::vector<std::string> argTexts;
  std::vector<std::string> envTexts;
  std::vector<char*> argv;
  std::vector<char*> envp;
  pid_t parent = 0;
  int outputFd = -1;  // kRead: the pipe's write end
  int errorFd = -1;   // where the child writes the errno of a failed exec
};

void defaultAction(int signal) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

// Makes fd the child's descriptor target, open across exec (dup2 gives the copy no
// close-on-exec flag; a descriptor that is target already loses it).
void placeAt(int fd, int target) {
  if (fd == target) {
    fcntl(fd, F_SETFD, 0);
  } else if (fd >= 0) {
    dup2(fd, target);
  }
}

// In the child: it dies with pedsite (PR_SET_PDEATHSIG; a pedsite already gone by
// then is seen as another parent), gets its standard streams and folder, has the
// default action for every ending signal that pedsite catches, and runs the program.
[[noreturn]] void execChild(const ChildSpec& child, const ChildLaunch& launch) {
  if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != launch.parent) _exit(127);
  placeAt(open("/dev/null", O_RDONLY | O_CLOEXEC), 0);
  if (child.output == ChildOutput::kDiscard) placeAt(open("/dev/null", O_WRONLY | O_CLOEXEC), 1);
  if (child.output == ChildOutput::kRead) placeAt(launch.outputFd, 1);
  int error = 0;
  if (!child.workDir.empty() && chdir(child.workDir.c_str()) != 0) error = errno;
  for (int signal : kEndingSignals) {
    struct sigaction before {};
    sigaction(signal, nullptr, &before);
    if (before.sa_handler != SIG_IGN) defaultAction(signal);
  }
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  if (error == 0) {
    execve(child.program.c_str(), launch.argv.data(), launch.envp.data());
    error = errno;
  }
  while (write(launch.errorFd, &error, sizeof error) < 0 && errno == EINTR) {
  }
  _exit(127);
}

// The errno the child sent before it ended, or 0 once its exec has closed the pipe.
int execError(int readFd) {
  int error = 0;
  ssize_t got;
  do {
    got = read(readFd, &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  return got == static_cast<ssize_t>(sizeof error) ? error : 0;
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

// Forks and runs the child; a failure with a message when it cannot be started (the
// child's failed exec is reported through a close-on-exec pipe).
pid_t startChild(const ChildSpec& child, int outputFd) {
  ChildLaunch launch;
  launch.argTexts = {child.name};
  launch.argTexts.insert(launch.argTexts.end(), child.args.begin(), child.args.end());
  launch.envTexts = childEnvironment(child);
  launch.argv = pointersTo(launch.argTexts);
  launch.envp = pointersTo(launch.envTexts);
  launch.parent = getpid();
  launch.outputFd = outputFd;
  int errorPipe[2];
  if (pipe2(errorPipe, O_CLOEXEC) != 0) {
    fail("cannot run %s: %s", child.program.c_str(), std::strerror(errno));
  }
  launch.errorFd = errorPipe[1];
  pid_t pid;
  int error = 0;
  {
    // The child is known before a signal can be handled: one that comes meanwhile is
    // passed on to it, and none can reach it before it has the default actions.
    platform::DeferredInterrupts deferred;
    pid = fork();
    if (pid == 0) execChild(child, launch);
    if (pid < 0) error = errno;
    if (pid > 0) setRunningChild(pid);
  }
  close(errorPipe[1]);
  if (pid > 0) error = execError(errorPipe[0]);
  close(errorPipe[0]);
  if (pid > 0 && error != 0) {
    waitForChild(pid);
    setRunningChild(0);
  }
  if (error != 0) fail("cannot run %s: %s", child.program.c_str(), std::strerror(error));
  return pid;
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
