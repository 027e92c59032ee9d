// Where pedsite finds what it reads, relative to its own location (the real path of
// /proc/self/exe), so an install works under any prefix: the default frame files in
// ../share/pedchart beside its folder (an install) or, for the pedsite of a build
// folder that was not installed, in the examples/ folder of the source tree it was
// built from (wherever the build folder is).
//   defaultFramesFolder()
#pragma once

#include <string>

namespace site {

// The four files that frame every page, in the folder pedchart runs in.
constexpr const char* kFrameFiles[4] = {"ped_hdr.txt", "ped_tail.txt", "ndx_hdr.txt",
                                        "ndx_tail.txt"};

// The folder that holds the running pedsite.
std::string ownFolder();
// The first folder that holds all four frame files, the installed one before the
// source tree's; a failure naming those looked in when none does.
std::string defaultFramesFolder();
// The name of the first frame file missing from the folder, or nullptr.
const char* missingFrameFile(const std::string& folder);

}  // namespace site
