// The notes of the people on a chart, in two steps with the text work file
// "notes.$$$" between them: while the chart is assembled, writePersonNotes appends
// each person's block (raw database text); after the chart has been written,
// writeNotesPages copies the file into the page as numbered pages of notes, escaped
// and converted, with a form feed after each page.
// The work file is held open from the first chart to its removal and emptied for
// every chart.
//   startNotesWorkFile -> writePersonNotes per person drawn in full
//   -> finishNotesWorkFile -> (the chart is written) -> writeNotesPages(page)
//   -> ... -> removeNotesWorkFile at the end of the run
#pragma once

#include <cstdint>

#include "platform/files.h"

namespace chart {

constexpr const char* kNotesWorkFile = "notes.$$$";

// "notes.$$$" emptied (made when it is not there) for a new chart; ends the run with
// "Unable to open temporary note file. Aborting\n" when it cannot be made.
platform::OutFile& startNotesWorkFile();
// Writes out the chart's notes; a failed write ends the run.
void finishNotesWorkFile();
// Closes and deletes "notes.$$$".
void removeNotesWorkFile();

// Appends the person's heading and note lines, or nothing for a record that holds no
// individual or has no notes.
void writePersonNotes(int16_t positionIndex, uint16_t rin, platform::OutFile& notesFile);
// The notes pages of the current chart, when notes are switched on.
void writeNotesPages(platform::OutFile& page);

}  // namespace chart
