// The pedsite program: publishing a family tree as a site of linked pedigree charts
// in one command, and listing its people.
//   return runPedsite(args);  // status 0, or 1 after a message; a caught signal
//                             // ends the process by that signal
#pragma once

#include <string>
#include <vector>

namespace site {

// The arguments without the program name.
int runPedsite(const std::vector<std::string>& args);

}  // namespace site
