// The summary ged2paf prints on standard output after a conversion: what the
// database holds, and what was skipped, cut or replaced on the way.
//   printSummary(stdout, "in.ged", "UTF-8", ".", counts);
#pragma once

#include <cstdio>
#include <string>

#include "import/record_builder.h"

namespace gedimport {

void printSummary(std::FILE* out, const std::string& input, const char* charset,
                  const std::string& folder, const ImportCounts& counts);

}  // namespace gedimport
