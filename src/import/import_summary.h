// What ged2paf tells after a conversion: on the error stream, the dates that are
// not held whole (the first 20 by line number, then how many more) and, when asked,
// the characters written as "?" (how many, the first few in context, and how to name
// the file's character set), and on standard output the summary: what the database
// holds, and what was skipped, cut or replaced on the way.
//   reportDates(stderr, "in.ged", counts); reportReplacements(stderr, "in.ged", "UTF-8", counts);
//   printSummary(stdout, "in.ged", "UTF-8", ".", counts);
#pragma once

#include <cstdio>
#include <string>

#include "import/records/record_builder.h"

namespace gedimport {

// The environment variable that names the option the replacement warning suggests
// for naming the character set ("-c" when it is not set; pedsite sets "--charset").
constexpr const char* kCharsetOptionVariable = "GED2PAF_CHARSET_OPTION";

void reportDates(std::FILE* err, const std::string& input, const ImportCounts& counts);
// Nothing when no character was replaced; charset is the set the file was read in.
void reportReplacements(std::FILE* err, const std::string& input, const std::string& charset,
                        const ImportCounts& counts);
void printSummary(std::FILE* out, const std::string& input, const std::string& charset,
                  const std::string& folder, const ImportCounts& counts);

}  // namespace gedimport
