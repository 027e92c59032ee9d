// End-to-end test support: scratch folders, running a built program as a process
// with captured exit status, standard output and standard error (also in the
// background, to act on it while it runs), and byte-for-byte file helpers.
#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

std::string readFile(const std::string& path);
// The bytes of the file, or nothing when it cannot be read (it is gone, say).
std::string readFileOr(const std::string& path);
void writeFile(const std::string& path, const std::string& content);
bool fileExists(const std::string& path);
// The example family and the real GEDCOM files of the shared data that are there
// (each one absent said so on standard output).
std::vector<std::string> realGedcomFiles();
// The fuzz seeds and regressions of GEDCOM files, sorted.
std::vector<std::string> gedcomSeedFiles();

// The lines of a text, without their line ends (a last line without one counts too).
std::vector<std::string> linesOf(const std::string& text);

// A fresh folder under the system's temporary directory, removed with everything in
// it when the object goes.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  void write(const std::string& name, const std::string& content) const;
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;
  // Names of the entries in the folder, sorted.
  std::vector<std::string> list() const;
  // Copies the four example frame files into the folder.
  void copyExampleFrames() const;
  // Writes the four frame files with short fixed texts, easy to assert on.
  void writeSimpleFrames() const;

 private:
  std::string path_;
};

struct RunSpec {
  std::string program;
  std::vector<std::string> args;  // without the program name
  std::string workDir;
  std::map<std::string, std::string> setEnv;
  std::vector<std::string> unsetEnv;
  long fileSizeLimit = -1;      // bytes; -1 for none
  long addressSpaceLimit = -1;  // bytes of memory the program may map; -1 for none
  std::string argv0;            // empty: the program path
  // Standard output a pipe whose reader has gone (as after "| head"): a write to it
  // raises SIGPIPE. Otherwise it is captured.
  bool brokenPipeOut = false;
};

struct RunResult {
  int status = -1;  // exit status, or 128 + signal
  std::string out;
  std::string err;
};

// The programs' test hook for opening files (platform/files/safe_open.h): the environment
// variable and its value for an action ("full" or "stop") at a file name.
constexpr const char* kOpenHook = "PEDCHART_TEST_OPEN_HOOK";
std::pair<std::string, std::string> openHook(const std::string& action, const std::string& name);

// Runs the program to its end. The interrupt signals have their default action in it.
RunResult runProgram(const RunSpec& command);

// A run started in the background, for a test that acts on it while it runs: stopped
// at a known point (the open hook's "stop"), it can be sent signals, then let go on.
//   BackgroundRun run(command); run.waitUntilStopped(); run.signal(SIGTERM);
//   RunResult result = run.finish();
class BackgroundRun {
 public:
  explicit BackgroundRun(const RunSpec& command);
  ~BackgroundRun();  // a run still going is killed
  BackgroundRun(const BackgroundRun&) = delete;
  BackgroundRun& operator=(const BackgroundRun&) = delete;

  // True once the process has stopped; false when it ended first or did not stop
  // within the time.
  bool waitUntilStopped(int seconds = 60);
  void signal(int number) const;
  // Lets a stopped process go on and waits for its end; one that does not end within
  // the time (seconds < 0: no limit) is killed and gets status 124.
  RunResult finish(int seconds = 60);

 private:
  // Waits for the process to end (or, with untraced, to stop); false at the deadline.
  bool waitForChange(bool untraced, int seconds);

  pid_t pid_ = -1;
  std::string outPath_;
  std::string errPath_;
  bool ended_ = false;
  int waitStatus_ = 0;
};
// The built ged2paf in the folder with the arguments (when it is built).
RunSpec ged2pafCommand(const std::string& workDir, const std::vector<std::string>& args,
                       const std::map<std::string, std::string>& env = {});

// Runs the built pedchart in the folder with the arguments; argv[0] is "pedchart".
RunResult runPedchart(const std::string& workDir, const std::vector<std::string>& args,
                      const std::map<std::string, std::string>& env = {});
#ifdef GED2PAF_BIN
// Runs the built ged2paf in the folder with the arguments, the size of the files it
// writes limited when fileSizeLimit is not -1.
RunResult runGed2paf(const ScratchDir& dir, const std::vector<std::string>& args,
                     long fileSizeLimit = -1);
#endif

}  // namespace testsupport
