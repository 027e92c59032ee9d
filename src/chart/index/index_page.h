// The index page: the index work file sorted into name order and framed by
// "ndx_hdr.txt" and "ndx_tail.txt" in "%s_ndx.html", each line a link to a person's
// block on his chart. The run driver calls buildIndexPage once, after the last chart.
//   buildIndexPage (sortFile with compareIndexLines, removeIndexWorkFile, page)
#pragma once

#include <cstdint>

namespace chart {

constexpr const char* kSortedIndexFile = "temp2.$$$";

// The order of the index, in the form of a sort job's comparison: the addresses of
// two line pointers. Negative, zero or positive as the first line sorts before,
// with or after the second.
int16_t compareIndexLines(const void* first, const void* second);

void buildIndexPage();

}  // namespace chart
