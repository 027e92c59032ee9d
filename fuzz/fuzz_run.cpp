// Fuzz target: whole runs in this process through driver::runPedchart, as the
// program makes them. Parts 1 to 5 of the input are the PAF files, part 6 the
// command-line options (split at blanks), part 7 chooses the temporary directory
// (byte 0: 0 a folder, 1 a missing path, 2 a file), part 8, when there is one, is the
// page header "ped_hdr.txt". A run must end with status 0 or
// 255, hold no file open afterwards, and after status 0 leave no work file or run
// file behind; the same run made again in this process gives the same files.
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "fuzz_support.h"

namespace {

constexpr size_t kMostArguments = 16;

std::vector<std::string> argumentsOf(const std::string& text) {
  std::vector<std::string> arguments = {"pedchart"};
  std::istringstream words(text);
  std::string word;
  while (arguments.size() < kMostArguments && words >> word) arguments.push_back(word);
  return arguments;
}

void chooseTmp(const std::string& choice, const fuzzsupport::ScratchFolder& scratch) {
  int mode = choice.empty() ? 0 : static_cast<unsigned char>(choice[0]) % 3;
  if (mode == 0) {
    setenv("TMP", scratch.tmp().c_str(), 1);
  } else if (mode == 1) {
    setenv("TMP", (scratch.tmp() + "/missing").c_str(), 1);
  } else {
    fuzzsupport::writePart(scratch.tmp() + "/plain-file", "");
    setenv("TMP", (scratch.tmp() + "/plain-file").c_str(), 1);
  }
}

bool endsWith(const std::string& name, const std::string& end) {
  return name.size() >= end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
}

void checkNothingLeft(const fuzzsupport::ScratchFolder& scratch) {
  for (const std::string& name : fuzzsupport::ScratchFolder::entries(scratch.work())) {
    if (endsWith(name, ".$$$") || endsWith(name, ".TMP")) {
      fuzzsupport::finding("a complete run left " + name);
    }
  }
  for (const std::string& name : fuzzsupport::ScratchFolder::entries(scratch.tmp())) {
    if (name != "plain-file") fuzzsupport::finding("a complete run left " + name + " in TMP");
  }
}

// The files of the current directory after a run, with their contents; the sort's
// private folder (left after a failure) has a fresh name every time.
std::map<std::string, std::string> folderContents() {
  std::map<std::string, std::string> contents;
  for (const std::string& name : fuzzsupport::ScratchFolder::entries(".")) {
    if (name.rfind("fsort", 0) != 0) contents[name] = fuzzsupport::readWhole(name);
  }
  return contents;
}

struct RunOutcome {
  int status;
  std::map<std::string, std::string> files;
};

RunOutcome runOnce(const std::vector<std::string>& parts) {
  fuzzsupport::ScratchFolder& scratch = fuzzsupport::scratchFolder();
  scratch.clear();
  for (int kind = 0; kind < 5; ++kind) {
    fuzzsupport::writePart(fuzzsupport::kPafFileNames[kind], parts[kind]);
  }
  fuzzsupport::writePart("ped_hdr.txt", parts[7].empty() ? "<pre>\n" : parts[7]);
  fuzzsupport::writePart("ped_tail.txt", "</pre>\n");
  fuzzsupport::writePart("ndx_hdr.txt", "<pre>\n");
  fuzzsupport::writePart("ndx_tail.txt", "</pre>\n");
  chooseTmp(parts[6], scratch);

  std::vector<std::string> arguments = argumentsOf(parts[5]);
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  int status = driver::runPedchart(static_cast<int>(arguments.size()), argv.data());
  if (status != 0 && status != 255) fuzzsupport::finding("status " + std::to_string(status));
  if (status == 0) checkNothingLeft(scratch);
  return {status, folderContents()};
}

}  // namespace

// The same run twice in this process must give the same files: every module starts
// each run afresh.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::scratchFolder();
  for (const char* name : {"tmp", "TEMP", "temp"}) unsetenv(name);
  int descriptors = fuzzsupport::openDescriptorCount();
  std::vector<std::string> parts = fuzzsupport::splitInput(data, size, 8);
  RunOutcome first = runOnce(parts);
  fuzzsupport::expectSameDescriptors(descriptors);
  RunOutcome second = runOnce(parts);
  fuzzsupport::expectSameDescriptors(descriptors);
  if (second.status != first.status || second.files != first.files) {
    fuzzsupport::finding("a second run of the same input gave other results");
  }
  return 0;
}
