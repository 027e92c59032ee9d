// The programs pedsite runs, ged2paf and pedchart, as child processes: started with
// fork and exec in a folder of their choosing, with standard input from /dev/null,
// the environment of pedsite with some variables set, and standard output inherited,
// discarded or read through a pipe; the error stream is always inherited. A signal
// that pedsite catches meanwhile is passed on to the child (ending_signals.h);
// runChild waits for the child to end before it throws Interrupted. A child never
// outlives pedsite: it is killed (SIGKILL, PR_SET_PDEATHSIG) when pedsite ends,
// however it ends, even by SIGKILL.
//   int status = runChild(child, [](std::string_view output) { ... });
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace site {

enum class ChildOutput { kInherit, kDiscard, kRead };

struct ChildSpec {
  std::string program;            // a path
  std::vector<std::string> args;  // without the program name
  std::string name;               // argument 0 and the name in messages
  std::string workDir;            // empty: pedsite's own
  std::vector<std::pair<std::string, std::string>> setEnv;
  ChildOutput output = ChildOutput::kInherit;
};

// Runs the child to its end; with kRead every piece of its standard output goes to
// onOutput as it comes. The result is the exit status, or 128 + the signal that
// ended it. A child that cannot be started is a failure with a message.
int runChild(const ChildSpec& child,
             const std::function<void(std::string_view)>& onOutput = nullptr);

}  // namespace site
