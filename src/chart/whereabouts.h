// Where everyone stands (pedchart -w FILE): one line for every drawing of a person on
// a chart, in the order drawn, "RIN<TAB>CHART<TAB>POSITION<TAB>KIND" with KIND "full"
// (drawn in full, the drawing of his index line) or "reference" (shown as a reference
// to an earlier chart). The file is an output of the run like a page: opened with the
// first page, written through a buffer, closed after the last page; a failed write
// ends the run with "Unable to write output file NAME. Aborting".
// A run inside another program keeps the drawings in memory instead (keepInMemory),
// the same drawings in the same order. The file or the list belongs to the run
// (Whereabouts, in its context).
//   openWhereabouts(file, name) or keepInMemory -> noteDrawing per person drawn
//   -> closeWhereabouts
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/files/files.h"

namespace chart {

// One drawing of a person, as a line of the file gives it.
struct Drawing {
  uint32_t rin = 0;
  int32_t chart = 0;
  uint8_t position = 0;  // 1 to 15
  bool full = false;     // drawn in full, else as a reference
};

struct Whereabouts {
  platform::OutFile file;
  std::string line;
  bool inMemory = false;          // the drawings go to the list, not to a file
  std::vector<Drawing> drawings;  // in memory: every drawing, in the order drawn
};

// "Unable to open output file %s. Aborting\n" on the error stream ends the run when
// the file cannot be made.
void openWhereabouts(Whereabouts& whereabouts, const std::string& fileName);
// From now on the drawings are kept in whereabouts.drawings.
void keepInMemory(Whereabouts& whereabouts);
// Nothing when no file is open and nothing is kept in memory.
void noteDrawing(Whereabouts& whereabouts, uint32_t rin, int32_t chartNumber, int position,
                 bool inFull);
void closeWhereabouts(Whereabouts& whereabouts);

}  // namespace chart
