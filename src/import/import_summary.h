// What ged2paf tells after a conversion: on the error stream, the dates that are
// not held whole (the first 20 by line number, then how many more), and on
// standard output the summary: what the database holds, and what was skipped,
// cut or replaced on the way.
//   reportDates(stderr, "in.ged", counts); printSummary(stdout, "in.ged", "UTF-8", ".", counts);
#pragma once

#include <cstdio>
#include <string>

#include "import/record_builder.h"

namespace gedimport {

void reportDates(std::FILE* err, const std::string& input, const ImportCounts& counts);
void printSummary(std::FILE* out, const std::string& input, const char* charset,
                  const std::string& folder, const ImportCounts& counts);

}  // namespace gedimport
