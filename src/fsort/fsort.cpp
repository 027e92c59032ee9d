// The sort job, its driver and defaults, and the module's one failure path.
//   initSortJob -> sortFile (chooseTmpDir, allocSortBufs, makeRuns, first guard
//   test, mergeRuns, freeSortBufs) ; defaultCompare, defaultReadLine,
//   defaultWriteLine ; resetSortModule at the start of a run. The state of a sort
//   lives in its job.
#include "fsort/fsort.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "fsort/fsort_internal.h"
#include "platform/ending/fatal.h"
#include "platform/ending/run_folder.h"
#include "platform/heaps.h"

namespace fsort {

namespace {

// The default reader's longest piece: 1026 bytes, and one more for reading back a
// full line of the sort's own files; the terminator makes one more.
constexpr size_t kReaderBufferSize = 1026 + 1;

}  // namespace

void initSortJob(SortJob& job) {
  std::memset(job.inName, 0, sizeof job.inName);
  std::memset(job.outName, 0, sizeof job.outName);
  job.compare = nullptr;
  job.readLine = nullptr;
  job.writeLine = nullptr;
  job.uniqueCompare = nullptr;
  job.binaryMode = 0;
  job.maxLineLen = 0;
  job.quiet = 0;
  job.unique = 0;
  job.deleteTmpFiles = 1;
  job.givenTmpDir.clear();
  job.state = SortState();
}

int16_t sortFile(SortJob& job) {
  try {
    chooseTmpDir(job);
    allocSortBufs(job);
    makeRuns(job);
    firstGuardTest(job);
    mergeRuns(job);
    freeSortBufs(job);
    removeRunDir(job);
  } catch (const QuietFailure& failure) {
    removeRunDirAfterFailure(job);
    releaseSortBufs(job);
    return static_cast<int16_t>(failure.errorNumber);
  } catch (const platform::FatalExit&) {
    removeRunDirAfterFailure(job);
    releaseSortBufs(job);  // the job, and with it the state, goes with the run
    throw;
  }
  return 0;
}

int16_t defaultCompare(const void* first, const void* second) {
  // Byte by byte as unsigned char, up to the first difference or terminator.
  int result = std::strcmp(*static_cast<const char* const*>(first),
                           *static_cast<const char* const*>(second));
  if (result < 0) return -1;
  return result > 0 ? 1 : 0;
}

uint16_t defaultReadLine(platform::TextReader& in, char* line, uint16_t capacity) {
  size_t limit = capacity < kReaderBufferSize ? capacity : kReaderBufferSize;
  size_t count = limit > 0 ? in.readLine(line, limit - 1) : 0;
  if (count == 0) return 0;
  size_t stored = count + 1;  // the characters and the terminator
  if (line[count - 1] == '\n') --stored;
  line[stored - 1] = '\0';
  return static_cast<uint16_t>(count);
}

int16_t defaultWriteLine(platform::OutFile& out, const char* line) {
  out.write(line, std::strlen(line));
  out.putByte('\n');
  return 1;
}

void resetSortModule() {
  platform::leaveRunFolder();
  platform::resetHeaps();
}

const char* runFileDir(const SortJob& job) {
  return job.state.runDir.c_str();
}

void writeErrorLine(int errorNumber) {
  std::fprintf(stderr, "Error = %d  %s\n", errorNumber, platform::runtimeErrorText(errorNumber));
}

void failSort(const SortJob& job, bool heapReport, const char* format, ...) {
  int errorNumber = platform::runtimeErrorNumber();
  if (job.quiet != 0) throw QuietFailure{errorNumber};
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
  writeErrorLine(errorNumber);
  if (heapReport) heapDump("fsort", 973);
  platform::endRun();
}

namespace {

bool textMode(const SortJob& job) {
  return std::strcmp(job.state.readMode, "rb") != 0;
}

std::string runFileLeaf(uint16_t runNumber) {
  char leaf[platform::kRunFileLeafSize];
  platform::runFileLeaf(runNumber, leaf);
  return leaf;
}

}  // namespace

bool openForReading(const SortJob& job, platform::TextReader& in, const std::string& name) {
  return in.openReader(name, textMode(job));
}

bool openForWriting(const SortJob& job, platform::OutFile& out, const std::string& name) {
  return out.open(name, job.state.writeMode);
}

bool openRunFileForReading(const SortJob& job, platform::TextReader& in, uint16_t runNumber) {
  return in.openReaderAt(platform::runFolderDescriptor(), runFileLeaf(runNumber),
                         runFileName(job, runNumber), textMode(job));
}

bool openRunFileForWriting(const SortJob& job, platform::OutFile& out, uint16_t runNumber) {
  if (!out.openAt(platform::runFolderDescriptor(), runFileLeaf(runNumber),
                  runFileName(job, runNumber), job.state.writeMode, kRunFileBuffer)) {
    return false;
  }
  platform::noteRunFileMade(runNumber);
  return true;
}

std::string runFileName(const SortJob& job, uint16_t runNumber) {
  std::string leaf = runFileLeaf(runNumber);
  return job.state.runDir.empty() ? leaf : job.state.runDir + "/" + leaf;
}

}  // namespace fsort
