// Chart assembly: one chart of the cascade. The ancestor walk finds the individuals
// of the fifteen positions, each is drawn into the grid, last-generation individuals
// with known parents get a continuation link and a queued chart, the chart goes into
// the page, and only then is every position recorded in the placement file.
//   buildChart(context, page, 4, subject, partner) per chart, or composeChart then
//   writeChart for a page whose header waits for the composed chart;
//   findAncestor(context, subject, ...)
#pragma once

#include <cstdint>

#include "family/family_reader.h"
#include "platform/files/files.h"

namespace chart {

struct RunContext;

// 1 with the RIN and record of the individual at that position of the subject's
// pedigree; 0 with RIN 0 and the empty record when there is none. The walk stops at
// anyone placed on an earlier chart between the subject and the position. While a
// chart of that subject is composed, what it found is kept and the walk goes on from
// there, as long as the reader reads from memory (recordsReadFromFiles).
int findAncestor(RunContext& context, uint32_t subjectRin, int32_t position, uint32_t& foundRin,
                 family::Person& found);

// Makes and writes one chart of the given number of generations; the result is 1.
int buildChart(RunContext& context, platform::OutFile& page, int generations, uint32_t subjectRin,
               uint32_t spouseRin);
// The two halves of buildChart: the chart composed in the grid (nothing goes into the
// page), then written into the page, its placements recorded and the chart counted.
void composeChart(RunContext& context, int generations, uint32_t subjectRin, uint32_t spouseRin);
void writeChart(RunContext& context, platform::OutFile& page);

}  // namespace chart
