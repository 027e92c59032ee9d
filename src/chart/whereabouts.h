// Where everyone stands (pedchart -w FILE): one line for every drawing of a person on
// a chart, in the order drawn, "RIN<TAB>CHART<TAB>POSITION<TAB>KIND" with KIND "full"
// (drawn in full, the drawing of his index line) or "reference" (shown as a reference
// to an earlier chart). The file is an output of the run like a page: opened with the
// first page, written through a buffer, closed after the last page; a failed write
// ends the run with "Unable to write output file NAME. Aborting".
// The file belongs to the run (Whereabouts, in its context).
//   openWhereabouts(file, name) -> noteDrawing per person drawn -> closeWhereabouts
#pragma once

#include <cstdint>
#include <string>

#include "platform/files/files.h"

namespace chart {

struct Whereabouts {
  platform::OutFile file;
  std::string line;
};

// "Unable to open output file %s. Aborting\n" on the error stream ends the run when
// the file cannot be made.
void openWhereabouts(Whereabouts& whereabouts, const std::string& fileName);
// Nothing when no file is open.
void noteDrawing(Whereabouts& whereabouts, uint32_t rin, int32_t chartNumber, int position,
                 bool inFull);
void closeWhereabouts(Whereabouts& whereabouts);

}  // namespace chart
