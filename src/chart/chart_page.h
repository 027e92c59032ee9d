// The chart picture: the built-in 108-row template, the grid a chart is composed in,
// the person blocks drawn into it, and the rows written into the page.
//   loadTemplate -> drawPerson per position found (overlayText for links over names)
//   -> writeGrid(page)
// Grid rows hold page text (escaped, UTF-8); a column counts characters, not bytes, and
// in a UTF-8 database the columns the characters take on screen.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "paf/paf_records.h"
#include "platform/files.h"

namespace chart {

constexpr int kChartRows = 108;
constexpr int kTemplateColumns = 69;   // visible columns of a template row
constexpr int kAnchorRowColumns = 46;  // visible columns kept after an anchor
constexpr int kChartPositions = 15;
constexpr size_t kChartTextLength = 36;  // longest name, date or place on the chart
constexpr size_t kNoLimit = static_cast<size_t>(-1);

// Where a position's name begins.
struct BlockOrigin {
  int16_t row;
  int16_t column;
};
// Indexed by position index (position - 1).
extern const std::array<BlockOrigin, kChartPositions> blockOrigins;

using ChartTemplate = std::array<std::string, kChartRows>;
using ChartGrid = std::array<std::string, kChartRows>;

// The template, made once from the block origins.
const ChartTemplate& chartTemplate();
// The grid of the chart being composed.
extern ChartGrid chartGrid;

// Resets every grid row from the template.
void loadTemplate();
// Writes the page text into the row from the column on, at most maxLength characters
// (columns). A text that reaches past the row's end ends the row right after it.
void overlayText(int16_t row, int16_t column, std::string_view text, size_t maxLength = kNoLimit);
// Database text as a chart text: cut to 36 stored characters (columns of a UTF-8
// database), then escaped and converted.
void overlayChartText(int16_t row, int16_t column, std::string_view stored);

// The link over a last-generation name to the chart that continues his line.
std::string continuationLink(int16_t chartNumber, std::string_view storedName);

// Draws the block of position index a + 1: 1 when drawn in full (index line written),
// 0 when drawn as a reference to the chart where the person was placed before.
int drawPerson(const paf::IndividualRecord& person, const paf::IndividualRecord& partner,
               int16_t positionIndex, uint16_t rin);

// The 108 rows, each without its trailing blanks and followed by "\n".
void writeGrid(platform::OutFile& page);

}  // namespace chart
