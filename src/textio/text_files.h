// Text-file helpers of the run: readTextLine reads one line in pieces of at most
// capacity - 1 characters (the notes pages count these pieces as page lines);
// copyTextFile copies a whole text file line by line into an open page, each line
// whole however long it is; copyFrameFile does the same for a frame file copied into
// every page, from what it copied last time while the file has not changed (the same
// file, size, modification and change time); frameText gives that text whole, for a
// page that changes it before it is written.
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

}  // namespace textio
