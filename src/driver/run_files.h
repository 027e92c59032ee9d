// Whether a file named for the run's own output is one that the run itself reads or
// makes: the PAF database, the four frame files, the file of person links (checked
// as the same file, whatever the name), and, in the current folder, the chart pages,
// the index page and the work files (checked by name). The file of where everyone
// stands (-w) must be none of them, or the run would write over its own input or
// output.
//   if (isFileOfTheRun(options, path)) ...  before the first page
#pragma once

#include <string>

#include "run/run_options.h"

namespace driver {

bool isFileOfTheRun(const run::RunOptions& options, const std::string& path);

}  // namespace driver
