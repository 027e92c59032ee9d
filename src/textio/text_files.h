// Text-file helpers of the run: readTextLine reads one line in pieces of at most
// capacity - 1 characters (the notes pages count these pieces as page lines);
// copyTextFile copies a whole text file line by line into an open page, each line
// whole however long it is; copyFrameFile does the same for a frame file copied into
// every page: it reads the file once a run, at its first copy, and copies from
// memory from then on (a run never changes its frame files; one of more than 64 KB
// is read for every copy); frameText gives that text whole, for a page that changes
// it before it is written; forgetFrameFiles, as a run begins, has them read anew.
#pragma once

#include <cstddef>
#include <string>

#include "platform/files/files.h"

namespace textio {

// One line without its newline into buffer, or nullptr when input was at its end.
char* readTextLine(char* buffer, size_t capacity, platform::TextReader& in);

// Copies the named file to out; a file that cannot be opened ends the run with
// "Unable to open input file %s. Aborting\n".
void copyTextFile(const char* fileName, platform::OutFile& out);
// Copies as copyTextFile does, with the same failure.
void copyFrameFile(const char* fileName, platform::OutFile& out);
// The text copyFrameFile would copy, whole in memory, with the same failure.
const std::string& frameText(const char* fileName);
// Forgets the frame files read: the next copy of each reads its file.
void forgetFrameFiles();

}  // namespace textio
