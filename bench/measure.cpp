// measure [-t] [-C FOLDER] [-o FILE] COMMAND ARGS...: runs the command once (in FOLDER,
// with its standard output into FILE, /dev/null by default) and prints one line:
// wall seconds, peak resident memory in KiB, exit status. The memory is the
// child's own maximum resident set size as the kernel accounts it (wait4: the larger
// of the child's and of any program it waited for). With -t it also samples, every
// 10 ms while the command runs, the resident memory of the child and every process
// below it in /proc, and adds two figures to the line: the peak of their sum (the
// whole run's memory, programs it starts included; at least the peak of the largest
// of them) and the child's own peak (VmHWM at the last sample), both in KiB.
//   measure -t -o out.txt pedsite FILE SITE  ->  "4.21 40112 0 97310 39870"
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <unordered_map>

namespace {

struct ProcessMemory {
  long parent = 0;
  long residentKib = 0;
};

// Parent and resident memory of every process in /proc.
std::unordered_map<long, ProcessMemory> processes() {
  static const long pageKib = sysconf(_SC_PAGESIZE) / 1024;
  std::unordered_map<long, ProcessMemory> found;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return found;
  while (dirent* entry = readdir(proc)) {
    char* end = nullptr;
    long pid = std::strtol(entry->d_name, &end, 10);
    if (pid <= 0 || *end != '\0') continue;
    std::ifstream stat("/proc/" + std::string(entry->d_name) + "/stat");
    std::string text;
    if (!std::getline(stat, text)) continue;
    size_t name = text.rfind(')');  // the command's name may hold blanks and parentheses
    if (name == std::string::npos) continue;
    // After the name: state (3), parent (4), ..., resident pages (24).
    const char* field = text.c_str() + name + 2;
    long values[22] = {};
    for (int i = 0; i < 22 && *field != '\0'; ++i) {
      if (i == 0) {
        field += 2;  // the state letter
        continue;
      }
      values[i] = std::strtol(field, &end, 10);
      field = *end == ' ' ? end + 1 : end;
    }
    found[pid] = {values[1], values[21] * pageKib};
  }
  closedir(proc);
  return found;
}

// The resident memory of the process and all below it.
long treeKib(long root) {
  std::unordered_map<long, ProcessMemory> all = processes();
  long sum = 0;
  for (const auto& [pid, memory] : all) {
    for (long at = pid; at > 1;) {
      if (at == root) {
        sum += memory.residentKib;
        break;
      }
      auto up = all.find(at);
      if (up == all.end()) break;
      at = up->second.parent;
    }
  }
  return sum;
}

long highWaterKib(long pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder;
  std::string output = "/dev/null";
  bool tree = false;
  int first = 1;
  while (first < argc && argv[first][0] == '-' && std::strlen(argv[first]) == 2) {
    if (argv[first][1] == 't') {
      tree = true;
      first += 1;
    } else if (std::strchr("Co", argv[first][1]) && first + 1 < argc) {
      (argv[first][1] == 'C' ? folder : output) = argv[first + 1];
      first += 2;
    } else {
      break;
    }
  }
  if (first >= argc) {
    std::fprintf(stderr, "usage: measure [-t] [-C FOLDER] [-o FILE] COMMAND ARGS...\n");
    return 2;
  }
  auto start = std::chrono::steady_clock::now();
  pid_t child = fork();
  if (child < 0) {
    std::perror("measure: fork");
    return 2;
  }
  if (child == 0) {
    if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(126);
    int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || dup2(out, 1) < 0) _exit(126);
    execvp(argv[first], argv + first);
    std::fprintf(stderr, "measure: cannot run %s: %s\n", argv[first], std::strerror(errno));
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  long treePeak = 0, ownPeak = 0;
  for (;;) {
    pid_t done = wait4(child, &status, tree ? WNOHANG : 0, &usage);
    if (done < 0) {
      std::perror("measure: wait4");
      return 2;
    }
    if (done == child) break;
    long sum = treeKib(child);
    if (sum > treePeak) treePeak = sum;
    long own = highWaterKib(child);
    if (own > ownPeak) ownPeak = own;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  if (tree) {
    // A sample may miss a program that ran for less than 10 ms; the run reached at
    // least the peak of its largest process.
    treePeak = std::max(treePeak, usage.ru_maxrss);
    std::printf("%.6f %ld %d %ld %ld\n", seconds, usage.ru_maxrss, code, treePeak, ownPeak);
  } else {
    std::printf("%.6f %ld %d\n", seconds, usage.ru_maxrss, code);
  }
  return 0;
}
