// Replacing the five files of a PAF database all or nothing. The new files are
// first written and synced under temporary names (NAME.ged2paf-tmp); replaceDatabase
// then swaps them in through a journal, "ged2paf.journal", that names the step
// reached:
//   backup   each file of the old database is renamed to NAME.ged2paf-old
//   install  each new file is renamed to its own name
//   clean    the old files are removed, then the journal
// A journal is written under a name of its own (ged2paf.journal-tmp), synced and
// renamed into place, with the folder synced before and after, so that at every
// moment the folder holds the whole old database or the whole new one, under their
// own names or those the journal names. A run that finds a journal (the next ged2paf
// or pedchart in the folder, under its lock) finishes the swap from the step named
// (finishDatabaseSwap), or says that it cannot: when a file the step needs is missing,
// it changes nothing, and a step that fails leaves the journal for another try. A swap that fails
// midway is rolled back at once; when even that fails, the journal is left for the
// next run. The interrupt signals wait while a swap runs.
// Test hook: the environment variable PEDCHART_TEST_SWAP_FAULT, "fail:N" or "kill:N",
// makes step N of the process's swaps fail (as an input/output error) or kills the
// process (SIGKILL) just before it. The steps, counted from 1 in their order: writing
// each journal, each rename, each removal of an old file, the removal of the journal.
// It is meant for the tests only.
//   temporaryDatabaseName(folder, kind) -> (the new files written, synced) ->
//   replaceDatabase(folder, problem);  finishDatabaseSwap(folder, problem) at the start
//   of a run in the folder
#pragma once

#include <string>

namespace paf {

constexpr const char* kSwapJournal = "ged2paf.journal";
// Appended to each file name for the new files, until they are swapped in.
constexpr const char* kNewFileSuffix = ".ged2paf-tmp";

// The temporary name of a new database file of the kind (paf_file.h).
std::string temporaryDatabaseName(const std::string& folder, int kind);

enum class SwapResult {
  kReplaced,      // the new database is in place, nothing else is left
  kKeptOld,       // failed and rolled back: the folder holds what it held before
  kLeftToFinish,  // failed: the journal is left, the next run finishes the swap
};

// Swaps the new files, all five under their temporary names, in. When it fails,
// problem says what failed.
SwapResult replaceDatabase(const std::string& folder, std::string& problem);

enum class SwapRecovery {
  kNoSwap,        // no journal: nothing was done
  kFinished,      // the swap an earlier run began is finished
  kCannotFinish,  // the swap cannot be finished (problem says why); the journal stays
};

SwapRecovery finishDatabaseSwap(const std::string& folder, std::string& problem);

}  // namespace paf
