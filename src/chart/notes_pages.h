// The notes of the people on a chart, in two steps with the text work file
// "notes.$$$" between them: while the chart is assembled, writePersonNotes appends
// each person's block (raw database text); after the chart has been written,
// writeNotesPages copies the file into the page as numbered pages of notes, escaped
// and converted, with a form feed after each page.
//   (chart assembly creates "notes.$$$") -> writePersonNotes per person drawn in full
//   -> (chart assembly closes it, writes the chart) -> writeNotesPages(page)
#pragma once

#include <cstdint>

#include "platform/files.h"

namespace chart {

constexpr const char* kNotesWorkFile = "notes.$$$";

// Appends the person's heading and note lines, or nothing for a record that holds no
// individual or has no notes.
void writePersonNotes(int16_t positionIndex, uint16_t rin, platform::OutFile& notesFile);
// The notes pages of the current chart, when notes are switched on.
void writeNotesPages(platform::OutFile& page);

}  // namespace chart
