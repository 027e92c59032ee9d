// Scratch folders and process runner for end-to-end tests (see e2e.h).
#include "support/e2e.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

namespace testsupport {

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

std::string readFileOr(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  if (in) content << in.rdbuf();
  return content.str();
}

void writeFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot write " + path);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

bool fileExists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

std::vector<std::string> realGedcomFiles() {
  std::vector<std::string> files = {std::string(EXAMPLES_DIR) + "/family.ged"};
  for (const char* name : {"royal92.ged", "pres2020.ged", "Queen.ged", "imp_ANSEL_LF.ged"}) {
    std::string path = std::string(SHARED_DATA_DIR) + "/gedcom/" + name;
    if (fileExists(path)) {
      files.push_back(path);
    } else {
      std::printf("left out: %s is absent\n", path.c_str());
    }
  }
  return files;
}

std::vector<std::string> gedcomSeedFiles() {
  std::vector<std::string> seeds;
  for (const char* folder : {"/fuzz/corpus/gedcom", "/fuzz/regressions/gedcom"}) {
    std::string path = std::string(SOURCE_DIR) + folder;
    if (!std::filesystem::is_directory(path)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(path)) {
      if (entry.is_regular_file()) seeds.push_back(entry.path().string());
    }
  }
  std::sort(seeds.begin(), seeds.end());
  return seeds;
}

ScratchDir::ScratchDir() {
  std::string base = (fs::temp_directory_path() / "pedchart-test-XXXXXX").string();
  std::vector<char> name(base.begin(), base.end());
  name.push_back('\0');
  if (mkdtemp(name.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = name.data();
}

ScratchDir::~ScratchDir() {
  std::error_code ec;
  // Give back write permission that a test may have taken away, then remove.
  for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

void ScratchDir::write(const std::string& name, const std::string& content) const {
  writeFile(file(name), content);
}

std::string ScratchDir::read(const std::string& name) const {
  return readFile(file(name));
}

bool ScratchDir::exists(const std::string& name) const {
  return fileExists(file(name));
}

std::vector<std::string> ScratchDir::list() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(path_)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

void ScratchDir::copyExampleFrames() const {
  for (const char* name : {"ped_hdr.txt", "ped_tail.txt", "ndx_hdr.txt", "ndx_tail.txt"}) {
    fs::copy_file(std::string(EXAMPLES_DIR) + "/" + name, file(name),
                  fs::copy_options::overwrite_existing);
  }
}

void ScratchDir::writeSimpleFrames() const {
  write("ped_hdr.txt", "<pre>\n");
  write("ped_tail.txt", "</pre>\n");
  write("ndx_hdr.txt", "<index>\n");
  write("ndx_tail.txt", "</index>\n");
}

namespace {

std::string captureFile(const char* tag) {
  std::string pattern = (fs::temp_directory_path() / "pedchart-capture-").string() + tag;
  pattern += "-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd = mkstemp(name.data());
  if (fd < 0) throw std::runtime_error("mkstemp failed");
  close(fd);
  return name.data();
}

}  // namespace

std::pair<std::string, std::string> openHook(const std::string& action, const std::string& name) {
  return {kOpenHook, action + ":" + name};
}

namespace {

constexpr int kInterruptSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

[[noreturn]] void execChild(const RunSpec& command, const std::string& outPath,
                            const std::string& errPath, int pipeOut) {
  int outFd = pipeOut >= 0 ? pipeOut : open(outPath.c_str(), O_WRONLY | O_TRUNC);
  int errFd = open(errPath.c_str(), O_WRONLY | O_TRUNC);
  int nullFd = open("/dev/null", O_RDONLY);
  if (outFd < 0 || errFd < 0 || nullFd < 0) _exit(120);
  dup2(nullFd, 0);
  dup2(outFd, 1);
  dup2(errFd, 2);
  for (int signal : kInterruptSignals) std::signal(signal, SIG_DFL);
  if (!command.workDir.empty() && chdir(command.workDir.c_str()) != 0) _exit(121);
  for (const auto& name : command.unsetEnv) unsetenv(name.c_str());
  for (const auto& [name, value] : command.setEnv) setenv(name.c_str(), value.c_str(), 1);
  if (command.fileSizeLimit >= 0) {
    rlimit limit{static_cast<rlim_t>(command.fileSizeLimit),
                 static_cast<rlim_t>(command.fileSizeLimit)};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  if (command.addressSpaceLimit >= 0) {
    rlimit limit{static_cast<rlim_t>(command.addressSpaceLimit),
                 static_cast<rlim_t>(command.addressSpaceLimit)};
    setrlimit(RLIMIT_AS, &limit);
  }
  std::vector<std::string> words;
  words.push_back(command.argv0.empty() ? command.program : command.argv0);
  words.insert(words.end(), command.args.begin(), command.args.end());
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  execv(command.program.c_str(), argv.data());
  _exit(122);
}

}  // namespace

BackgroundRun::BackgroundRun(const RunSpec& command)
    : outPath_(captureFile("out")), errPath_(captureFile("err")) {
  int pipeOut = -1;
  if (command.brokenPipeOut) {
    int ends[2];
    if (pipe(ends) != 0) throw std::runtime_error("pipe failed");
    close(ends[0]);  // no reader from the start
    pipeOut = ends[1];
  }
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) execChild(command, outPath_, errPath_, pipeOut);
  if (pipeOut >= 0) close(pipeOut);
}

BackgroundRun::~BackgroundRun() {
  if (!ended_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, &waitStatus_, 0);
  }
  unlink(outPath_.c_str());
  unlink(errPath_.c_str());
}

bool BackgroundRun::waitForChange(bool untraced, int seconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (true) {
    int options = (seconds < 0 ? 0 : WNOHANG) | (untraced ? WUNTRACED : 0);
    pid_t changed = waitpid(pid_, &waitStatus_, options);
    if (changed == pid_) {
      ended_ = WIFEXITED(waitStatus_) || WIFSIGNALED(waitStatus_);
      return true;
    }
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

bool BackgroundRun::waitUntilStopped(int seconds) {
  return !ended_ && waitForChange(true, seconds) && WIFSTOPPED(waitStatus_);
}

void BackgroundRun::signal(int number) const {
  if (!ended_) kill(pid_, number);
}

RunResult BackgroundRun::finish(int seconds) {
  RunResult result;
  if (!ended_) {
    kill(pid_, SIGCONT);
    if (!waitForChange(false, seconds)) {
      kill(pid_, SIGKILL);
      waitForChange(false, -1);
      result.status = 124;
    }
  }
  if (result.status != 124 && WIFEXITED(waitStatus_)) {
    result.status = WEXITSTATUS(waitStatus_);
  } else if (result.status != 124 && WIFSIGNALED(waitStatus_)) {
    result.status = 128 + WTERMSIG(waitStatus_);
  }
  result.out = readFile(outPath_);
  result.err = readFile(errPath_);
  return result;
}

RunResult runProgram(const RunSpec& command) {
  return BackgroundRun(command).finish(-1);
}

RunSpec ged2pafCommand(const std::string& workDir, const std::vector<std::string>& args,
                       const std::map<std::string, std::string>& env) {
  RunSpec command;
#ifdef GED2PAF_BIN
  command.program = GED2PAF_BIN;
#endif
  command.args = args;
  command.workDir = workDir;
  command.setEnv = env;
  return command;
}

RunResult runPedchart(const std::string& workDir, const std::vector<std::string>& args,
                      const std::map<std::string, std::string>& env) {
  RunSpec command;
  command.program = PEDCHART_BIN;
  command.args = args;
  command.workDir = workDir;
  command.setEnv = env;
  command.argv0 = "pedchart";
  return runProgram(command);
}

#ifdef GED2PAF_BIN
RunResult runGed2paf(const ScratchDir& dir, const std::vector<std::string>& args,
                     long fileSizeLimit) {
  RunSpec command = ged2pafCommand(dir.path(), args);
  command.fileSizeLimit = fileSizeLimit;
  return runProgram(command);
}
#endif

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace testsupport
