// The external sort: sorts a text file of any size line by line in bounded memory,
// through sorted run files in a private temporary directory and two-way merges.
// A client fills a SortJob and calls sortFile:
//   initSortJob -> set names and switches -> deleteTmpFiles = 1 -> sortFile
// sortFile runs the phases chooseTmpDir -> allocSortBufs -> makeRuns -> mergeRuns
// -> freeSortBufs. A failure to get memory or open a file ends the run.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/files/files.h"

namespace fsort {

constexpr size_t kNameSize = 128;
constexpr uint16_t kDefaultLineLen = 134;
constexpr unsigned char kGuardByte = 0x55;

// The comparisons receive the addresses of two line-pointer variables (char*).
using CompareLines = int16_t (*)(const void* first, const void* second);
// Reads the next line into line (at most capacity bytes); the characters consumed,
// line end included, or 0 at the end of input.
using ReadLine = uint16_t (*)(platform::TextReader& in, char* line, uint16_t capacity);
// Writes one line and its line end; the result is not used.
using WriteLine = int16_t (*)(platform::OutFile& out, const char* line);

struct SortJob {
  char inName[kNameSize];
  char outName[kNameSize];  // empty: standard output
  CompareLines compare;
  ReadLine readLine;
  WriteLine writeLine;
  CompareLines uniqueCompare;
  int16_t binaryMode;
  uint16_t maxLineLen;  // L, terminator included
  int16_t quiet;
  int16_t unique;
};

// Non-zero: run files are deleted as soon as they have been consumed.
extern int16_t deleteTmpFiles;

void initSortJob(SortJob& job);
// 0 when the result is complete; with quiet set, a failure gives its error number.
int16_t sortFile(SortJob& job);

int16_t defaultCompare(const void* first, const void* second);
uint16_t defaultReadLine(platform::TextReader& in, char* line, uint16_t capacity);
int16_t defaultWriteLine(platform::OutFile& out, const char* line);

// The phases of sortFile.
void chooseTmpDir(SortJob& job);
int16_t allocSortBufs(SortJob& job);
int16_t makeRuns(SortJob& job);
int16_t mergeRuns(SortJob& job);
int16_t freeSortBufs(SortJob& job);

// Releases whatever a sort ended by a failure still holds and sets deleteTmpFiles
// back to 1, for a new run in this process.
void resetSortModule();

// The guard byte of string buffer k, for tests that play an overrunning reader.
unsigned char* stringBufferGuard(int16_t k);
// The directory that holds the run files of the current sort.
const char* runFileDir();

}  // namespace fsort
