// End-to-end test support: scratch folders, running a built program as a process
// with captured exit status, standard output and standard error, and byte-for-byte
// file helpers.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& content);
bool fileExists(const std::string& path);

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
  long fileSizeLimit = -1;  // bytes; -1 for none
  std::string argv0;        // empty: the program path
};

struct RunResult {
  int status = -1;  // exit status, or 128 + signal
  std::string out;
  std::string err;
};

RunResult runProgram(const RunSpec& command);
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
