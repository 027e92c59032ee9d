// The index page: the index work file sorted into name order and framed by
// "ndx_hdr.txt" and "ndx_tail.txt" in "%s_ndx.html", each line a link to a person's
// block on his chart. The run driver calls buildIndexPage once, after the last chart.
//   buildIndexPage(options) (sortFile in the index order, removeIndexWorkFile, page)
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "run/run_options.h"

namespace chart {

constexpr const char* kSortedIndexFile = "temp2.$$$";

// The order of the index lines of a run with that file prefix: negative, zero or
// positive as the first line sorts before, with or after the second.
int16_t compareIndexLines(std::string_view filePrefix, const char* first, const char* second);

// "Sorting index file" goes to the console; the sort's files to sortFolder (empty:
// the folder TMP names, as the sort finds it).
void buildIndexPage(const run::RunOptions& options, std::FILE* console = stdout,
                    const std::string& sortFolder = {});

}  // namespace chart
