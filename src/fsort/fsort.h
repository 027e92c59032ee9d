// The external sort: sorts a text file of any size line by line in bounded memory,
// through sorted run files in a private temporary directory and two-way merges.
// A client fills a SortJob and calls sortFile:
//   initSortJob -> set names and switches (deleteTmpFiles is 1) -> sortFile
// sortFile runs the phases chooseTmpDir -> allocSortBufs -> makeRuns -> mergeRuns
// -> freeSortBufs. A failure to get memory or open a file ends the run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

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

constexpr int16_t kMaxStrBufs = 10;

struct SortState {
  char** strPtrs = nullptr;  // maxLines entries, then a 3-byte tail with a guard
  char** strPtrsCopy = nullptr;
  uint16_t maxLines = 0;
  char* readBuf1 = nullptr;
  char* readBuf2 = nullptr;
  char* strBufs[kMaxStrBufs] = {};
  uint16_t strBufSize[kMaxStrBufs] = {};
  int16_t numStrBufs = 0;
  int16_t curStrBuf = 0;
  uint16_t strBufUsed = 0;
  uint16_t records = 0;
  uint16_t runNo = 0;
  bool emptyInput = false;  // makeRuns wrote no run at all
  std::string tmpDir;       // "" for the current directory, else ending in "/"
  std::string runDir;       // the private directory of this sort's run files
  const char* readMode = "r";
  const char* writeMode = "w";
};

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
  // Non-zero: run files are deleted as soon as they have been consumed.
  int16_t deleteTmpFiles;
  // The temporary directory, when the caller gives it; empty: as TMP says.
  std::string givenTmpDir;
  SortState state;  // the sort's working state (initSortJob makes it fresh)
};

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

// Releases what the platform still holds of a sort ended by a failure (its run
// folder, the heaps), for a new run in this process.
void resetSortModule();

// The guard byte of string buffer k, for tests that play an overrunning reader.
unsigned char* stringBufferGuard(const SortJob& job, int16_t k);
// The directory that holds the run files of the current sort.
const char* runFileDir(const SortJob& job);

}  // namespace fsort
