// The index work file "index.$$$": one line per person drawn in full, in the order
// of drawing, collected through the whole run and sorted into the index page at the
// end. The file stays open from before the first chart until after the last.
// The open file belongs to the run (in its context).
//   openIndexWorkFile(file) -> writeIndexLine per person -> closeIndexWorkFile
//   -> (sort) -> removeIndexWorkFile
#pragma once

#include <string>

#include "platform/files/files.h"

namespace chart {

constexpr const char* kIndexWorkFile = "index.$$$";

// Creates (truncates) the file; "Unable to open temporary index file. Aborting\n" on
// the error stream ends the run when it cannot be created.
void openIndexWorkFile(platform::OutFile& file);
// Writes the line and "\n"; only between openIndexWorkFile and closeIndexWorkFile.
void writeIndexLine(platform::OutFile& file, const std::string& line);
// Closes the file; a failed final write ends the run.
void closeIndexWorkFile(platform::OutFile& file);
void removeIndexWorkFile();

}  // namespace chart
