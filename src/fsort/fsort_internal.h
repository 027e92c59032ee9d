// The sort's working state and the calls its phases share: the module-level state
// of the one sort at a time, run-file names, opening files in the job's modes (the run
// files through the private folder's descriptor), and the one failure path (message,
// "Error = %d  %s\n" line, end of the run).
//   findTmpDir / runFileName -> nextLinePos / writeRun -> mergePair / removeTmpFile
#pragma once

#include <cstdint>
#include <string>

#include "fsort/fsort.h"
#include "platform/files/files.h"

namespace fsort {

// A failure of a quiet job: it ends the sort, and sortFile gives the error number.
struct QuietFailure {
  int errorNumber;
};

// Writes the message and the error line unless the job is quiet, then ends the run
// (a quiet job's sort ends with QuietFailure). With heapReport the heap report
// follows the error line.
[[noreturn]] void failSort(const SortJob& job, bool heapReport, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// "Error = %d  %s\n" with the run-time error number and its text, on the error stream.
void writeErrorLine(int errorNumber);

bool openForReading(const SortJob& job, platform::TextReader& in, const std::string& name);
// The result keeps the host's buffer: its writes, and so a failing one, come at the
// same points of the copy as always, before or after its run file is deleted.
bool openForWriting(const SortJob& job, platform::OutFile& out, const std::string& name);
// Run files in the private directory, written in blocks of kRunFileBuffer bytes.
constexpr size_t kRunFileBuffer = 64 * 1024;
bool openRunFileForReading(const SortJob& job, platform::TextReader& in, uint16_t runNumber);
bool openRunFileForWriting(const SortJob& job, platform::OutFile& out, uint16_t runNumber);

// The capacity with which the sort reads back its own files: one more than L, so
// that a piece of L - 1 characters comes back whole with its newline.
inline uint16_t rereadCapacity(SortJob& job) {
  return static_cast<uint16_t>(job.maxLineLen + 1);
}

void findTmpDir(SortJob& job, int16_t report);
// The name of a run file as messages show it: the private directory, "/", the file.
std::string runFileName(const SortJob& job, uint16_t runNumber);
// Removes the private run directory once its run files are gone.
void removeRunDir(SortJob& job);
// After a failure: removes the run files left and the private directory.
void removeRunDirAfterFailure(SortJob& job);

void nextLinePos(SortJob& job, uint16_t line, uint16_t count);
int16_t writeRun(SortJob& job, uint16_t runNumber);

int16_t mergePair(SortJob& job, uint16_t first, uint16_t second, uint16_t output);
int16_t removeTmpFile(const SortJob& job, uint16_t runNumber);

// The first guard test, between run formation and the merges: reports only.
void firstGuardTest(const SortJob& job);
// The heap report: the near heap's largest free block and every block in it.
void heapDump(const char* module, int line);
// Gives back every buffer still held, without the guard tests.
void releaseSortBufs(SortJob& job);

}  // namespace fsort
