// Where pedsite finds what it runs and reads, all relative to its own location (the
// real path of /proc/self/exe), so an install works under any prefix: the programs
// ged2paf and pedchart in its own folder, and the default frame files in
// ../share/pedchart beside that folder (an install) or, for the pedsite of a build
// folder that was not installed, in the examples/ folder of the source tree it was
// built from (wherever the build folder is).
//   siblingProgram("ged2paf") ; defaultFramesFolder()
#pragma once

#include <string>

namespace site {

// The four files that frame every page, in the folder pedchart runs in.
constexpr const char* kFrameFiles[4] = {"ped_hdr.txt", "ped_tail.txt", "ndx_hdr.txt",
                                        "ndx_tail.txt"};

// The folder that holds the running pedsite.
std::string ownFolder();
// The path of a program beside pedsite; a failure with a message when it is missing.
std::string siblingProgram(const char* name);
// The first folder that holds all four frame files, the installed one before the
// source tree's; a failure naming those looked in when none does.
std::string defaultFramesFolder();
// The name of the first frame file missing from the folder, or nullptr.
const char* missingFrameFile(const std::string& folder);

}  // namespace site
