// The chart picture: the built-in 108-row template, the grid a chart is composed in,
// the person blocks drawn into it, and the rows written into the page.
//   loadTemplate -> drawPerson per position found (overlayText for links over names)
//   -> writeGrid(page)
// Grid rows hold page text (escaped, UTF-8); a column counts characters, not bytes, and
// in a UTF-8 database the columns the characters take on screen.
// With person links (person_links.h) every name drawn is also a link to his page: the
// link's markup is kept beside the grid and put around the name only as the row is
// written, so it takes no column and moves nothing. Every drawing is also noted in
// the file of where everyone stands (whereabouts.h) when the run keeps one.
// The grid and the drawing's texts belong to the run (ChartDrawing, in its context).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "family/family_reader.h"
#include "platform/files/files.h"

namespace chart {

struct RunContext;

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

// A link for a name, put into its row as the row is written: bytes start to
// start + length of the row are written as text.
struct RowLink {
  int16_t row;
  size_t start;
  size_t length;
  std::string text;
};

// The texts of a person block, reused from person to person so that drawing takes
// no memory once they have grown to their size.
struct BlockTexts {
  std::string name;       // given names first, with the RIN suffix
  std::string indexName;  // surname first
  std::string partner;
  std::string indexLine;
  std::string field;  // a date or place, stored bytes
  std::string shown;  // page text of a field
  std::string console;
  std::string chartText;  // page text of a chart text
  std::string rows;       // the rows of the grid as written
};

// A filled position of the chart, recorded in the placement file at the end.
struct ListedPosition {
  uint32_t rin;
  uint8_t positionIndex;
};
struct ChartPositions {
  std::array<ListedPosition, kChartPositions> entries{};
  int count = 0;
};

// The individual at a position of a pedigree, or none (found false, RIN 0, the empty
// record).
struct Ancestor {
  bool found = false;
  uint32_t rin = 0;
  family::Person person;
};
// The ancestors of the chart being composed found so far, by position (1 the subject,
// up to the parents of the last generation), so that the walk to a position starts
// from its child's. Kept only while a chart is composed (placements do not change
// then), for its subject; forgotten when the next one starts.
struct KnownAncestors {
  static constexpr int kPositions = 2 * kChartPositions + 2;  // positions 1 to 31
  bool composing = false;
  uint32_t subjectRin = 0;
  std::array<bool, kPositions> known{};
  std::array<Ancestor, kPositions> at{};
};

// The chart being composed: its grid, the links kept beside it, the subject's name
// and the positions filled, until the chart is written.
struct ChartDrawing {
  ChartGrid grid;
  std::vector<RowLink> rowLinks;  // in the order kept; at most a few per chart
  std::string subject;            // the subject's name, stored bytes
  ChartPositions listed;
  KnownAncestors ancestors;
  BlockTexts texts;
};

// Resets every grid row from the template.
void loadTemplate(RunContext& context);
// Writes the page text into the row from the column on, at most maxLength characters
// (columns). A text that reaches past the row's end ends the row right after it. The
// byte offset in the row where the text begins, or npos when the column lies beyond
// the row. Links kept for names on that row are dropped.
size_t overlayText(RunContext& context, int16_t row, int16_t column, std::string_view text,
                   size_t maxLength = kNoLimit);
// Database text as a chart text: cut to 36 stored characters (columns of a UTF-8
// database), then escaped and converted.
void overlayChartText(RunContext& context, int16_t row, int16_t column, std::string_view stored);

// The link over a last-generation name to the chart that continues his line.
std::string continuationLink(const RunContext& context, int32_t chartNumber,
                             std::string_view storedName);
// Writes that link over the name at the position's origin; with a person link for
// the RIN, the name links to his page and the arrow " ->" to the continuation.
void drawContinuationLink(RunContext& context, int position, uint32_t rin, int32_t chartNumber,
                          std::string_view storedName);

// The name of the chart's subject as drawn at position 1 (stored bytes, without the
// RIN suffix), empty while position 1 is not drawn; reset by loadTemplate.
const std::string& subjectName(const RunContext& context);

// Draws the block of position index a + 1: 1 when drawn in full (index line written),
// 0 when drawn as a reference to the chart where the person was placed before.
int drawPerson(RunContext& context, const family::Person& person, const family::Person& partner,
               int16_t positionIndex, uint32_t rin);

// The 108 rows, each without its trailing blanks and followed by "\n".
void writeGrid(RunContext& context, platform::OutFile& page);

}  // namespace chart
