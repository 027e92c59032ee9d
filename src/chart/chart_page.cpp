// The chart template, the grid, person blocks and the rows of a chart page (see
// chart_page.h). Database text is cut on its stored bytes, then escaped and converted
// to UTF-8 (pageText) before it goes into the grid.
#include "chart/chart_page.h"

#include <cstdarg>
#include <cstdio>

#include "chart/name_index.h"
#include "chart/page_text.h"
#include "chart/trim.h"
#include "chart/visited_numbers.h"
#include "format/paf_format.h"
#include "platform/cp437.h"
#include "run/run_options.h"
#include "run/run_state.h"
#include "workfiles/placements.h"

namespace chart {

const std::array<BlockOrigin, kChartPositions> blockOrigins = {{
    {51, 2},
    {23, 8},
    {83, 8},
    {9, 14},
    {39, 14},
    {69, 14},
    {97, 14},
    {1, 20},
    {17, 20},
    {31, 20},
    {45, 20},
    {61, 20},
    {77, 20},
    {89, 20},
    {103, 20},
}};

ChartGrid chartGrid;

namespace {

constexpr const char* kFullLabels[] = {"b.", "bp.", "m.", "mp.", "d.", "dp."};
constexpr const char* kMotherLabels[] = {"b.", "bp.", "d.", "dp."};
constexpr size_t kIndexNameLength = 32;     // the name field of an index line
constexpr size_t kProgressNameLength = 32;  // the name on the console progress line

// Position 1 and the fathers show a marriage; the mothers do not.
bool hasMarriageLines(int position) {
  return position == 1 || position % 2 == 0;
}

int labelCount(int position) {
  return hasMarriageLines(position) ? 6 : 4;
}

const BlockOrigin& originOf(int position) {
  return blockOrigins[position - 1];
}

std::string anchorOf(int position) {
  char anchor[32];
  std::snprintf(anchor, sizeof anchor, "<A NAME=\"p01n%2.2d\"></A>", position);
  return anchor;
}

void place(std::string& row, int column, std::string_view text) {
  row.replace(column, text.size(), text);
}

// The picture: blocks, labels, "Spouse:" and the lines that join every child to his
// father above and his mother below.
ChartTemplate makeChartTemplate() {
  std::array<std::string, kChartRows> visible;
  visible.fill(std::string(kTemplateColumns, ' '));
  for (int p = 1; p <= kChartPositions; ++p) {
    const BlockOrigin& origin = originOf(p);
    std::string& nameRow = visible[origin.row];
    if (p % 2 == 0) {
      place(nameRow, origin.column - 6, "______");
    } else if (p > 1) {
      place(nameRow, origin.column - 6, "|_____");
    }
    for (int label = 0; label < labelCount(p); ++label) {
      const char* text = hasMarriageLines(p) ? kFullLabels[label] : kMotherLabels[label];
      place(visible[origin.row + 1 + label], origin.column + 1, text);
    }
  }
  place(visible[originOf(1).row + 8], 3, "Spouse:");
  for (int k = 1; k <= 7; ++k) {
    const BlockOrigin& origin = originOf(k);
    int blockEnd = origin.row + labelCount(k);
    for (int row = originOf(2 * k).row + 1; row <= originOf(2 * k + 1).row; ++row) {
      if (row < origin.row || row > blockEnd) visible[row][origin.column] = '|';
    }
  }
  ChartTemplate rows = visible;
  for (int p = 1; p <= kChartPositions; ++p) {
    int anchorRow = originOf(p).row - 1;
    rows[anchorRow] = anchorOf(p) + visible[anchorRow].substr(0, kAnchorRowColumns);
  }
  return rows;
}

// Characters of page text: every byte that does not continue a UTF-8 sequence.
bool startsCharacter(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

// The byte offset of the character at the column, or npos when the text is shorter.
size_t byteOffsetOfColumn(std::string_view text, size_t column) {
  size_t characters = 0;
  for (size_t offset = 0; offset < text.size(); ++offset) {
    if (!startsCharacter(text[offset])) continue;
    if (characters == column) return offset;
    ++characters;
  }
  return characters == column ? text.size() : std::string_view::npos;
}

size_t characterCount(std::string_view text) {
  size_t characters = 0;
  for (char byte : text) characters += startsCharacter(byte) ? 1 : 0;
  return characters;
}

std::string printed(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string printed(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string text(length > 0 ? length : 0, '\0');
  std::vsnprintf(text.data(), text.size() + 1, format, again);
  va_end(again);
  return text;
}

std::string cutStored(std::string_view stored, size_t length) {
  return std::string(stored.substr(0, length));
}

// The stored text padded with blanks or cut to exactly the width, blanks after it
// (leftAligned) or before it.
std::string fitStored(std::string_view stored, size_t width, bool leftAligned) {
  std::string text = cutStored(stored, width);
  std::string blanks(width - text.size(), ' ');
  return leftAligned ? text + blanks : blanks + text;
}

// RINs print as the unsigned numbers they are, 0 to 65535, as the chart shows them.
std::string withRinSuffix(std::string name, uint16_t rin) {
  if (run::runOptions.showRin != 0) name += printed("-%u", rin);
  return name;
}

void printProgressLine(int16_t positionIndex, const std::string& name) {
  std::string shown = platform::cp437ToUtf8(fitStored(name, kProgressNameLength, false));
  std::printf("Chart %3.3d Position %2.2d %s\r", run::runState.currentChart, positionIndex + 1,
              shown.c_str());
}

std::string indexLinkOf(int16_t positionIndex, const std::string& indexName) {
  std::string name = pageText(fitStored(indexName, kIndexNameLength, true));
  return printed("<A HREF = \"%s_%3.3d.html#p%2.2dn%2.2d\">%s</A>",
                 run::runOptions.filePrefix.c_str(), run::runState.currentChart, 1,
                 positionIndex + 1, name.c_str());
}

// Where the person was placed on an earlier chart: the same-person line and its link.
void drawReference(const BlockOrigin& origin, const workfiles::RinPlacement& placement) {
  int position = placement.positionIndex + 1;
  overlayText(origin.row + 2, origin.column + 6, "This person is the same person",
              kChartTextLength);
  std::string text = printed("as no. %d on chart no. %d", position, placement.chartNumber);
  std::string link =
      printed("<A HREF = \"%s_%3.3d.html#p01n%2.2d\">%s</A>", run::runOptions.filePrefix.c_str(),
              placement.chartNumber, position, text.c_str());
  overlayText(origin.row + 3, origin.column + 6, link);
}

// The marriage of the person with the partner (a partner of RIN 0 matches a marriage
// without a spouse). A damaged chain that comes back to a marriage already seen ends
// the walk there.
void drawMarriage(const BlockOrigin& origin, const paf::IndividualRecord& person,
                  const paf::IndividualRecord& partner) {
  bool isMan = person.sex == 'M';
  VisitedNumbers visited;
  for (uint16_t number = person.firstMarriage; number != 0 && !visited.seenBefore(number);) {
    paf::MarriageRecord marriage = paf::readMarriage(number);
    uint16_t spouse = isMan ? marriage.wife : marriage.husband;
    if (spouse == partner.rin) {
      overlayChartText(origin.row + 3, origin.column + 6,
                       format::formatDate(marriage.marriageDate));
      overlayChartText(origin.row + 4, origin.column + 6,
                       format::formatPlace(marriage.marriagePlace));
      return;
    }
    number = isMan ? marriage.husbandNextMarriage : marriage.wifeNextMarriage;
  }
}

void drawInFull(const BlockOrigin& origin, int16_t positionIndex,
                const paf::IndividualRecord& person, const paf::IndividualRecord& partner,
                std::string indexLine) {
  bool marriageLines = hasMarriageLines(positionIndex + 1);
  int shift = marriageLines ? 2 : 0;
  std::string birthDate = format::formatDate(person.birthDate);
  overlayChartText(origin.row + 1, origin.column + 6, birthDate);
  indexLine += printed(" %14s", pageText(birthDate).c_str());
  overlayChartText(origin.row + 2, origin.column + 6, format::formatPlace(person.birthPlace));
  if (marriageLines) drawMarriage(origin, person, partner);
  std::string deathDate = format::formatDate(person.deathDate);
  overlayChartText(origin.row + 3 + shift, origin.column + 6, deathDate);
  indexLine += printed(" %14s", pageText(deathDate).c_str());
  writeIndexLine(indexLine);
  overlayChartText(origin.row + 4 + shift, origin.column + 6,
                   format::formatPlace(person.deathPlace));
}

}  // namespace

const ChartTemplate& chartTemplate() {
  static const ChartTemplate rows = makeChartTemplate();
  return rows;
}

void loadTemplate() {
  chartGrid = chartTemplate();
}

void overlayText(int16_t row, int16_t column, std::string_view text, size_t maxLength) {
  if (row < 0 || row >= kChartRows || column < 0) return;
  std::string& line = chartGrid[row];
  size_t textBytes = byteOffsetOfColumn(text, maxLength);
  if (textBytes == std::string_view::npos) textBytes = text.size();
  text = text.substr(0, textBytes);
  size_t start = byteOffsetOfColumn(line, column);
  if (start == std::string::npos) return;  // lands after the row's end: never shown
  size_t end = byteOffsetOfColumn(line, column + characterCount(text));
  if (end == std::string::npos) {
    line.replace(start, std::string::npos, text);
  } else {
    line.replace(start, end - start, text);
  }
}

std::string continuationLink(int16_t chartNumber, std::string_view storedName) {
  return printed("<A HREF = \"%s_%3.3d.html#p01n01\">%s -></A>", run::runOptions.filePrefix.c_str(),
                 chartNumber, pageText(storedName).c_str());
}

void overlayChartText(int16_t row, int16_t column, std::string_view stored) {
  overlayText(row, column, pageText(cutStored(stored, kChartTextLength)));
}

int drawPerson(const paf::IndividualRecord& person, const paf::IndividualRecord& partner,
               int16_t positionIndex, uint16_t rin) {
  const BlockOrigin& origin = blockOrigins[positionIndex];
  std::string name = withRinSuffix(format::formatName(person), rin);
  std::string indexName = format::formatNameSurnameFirst(person);
  std::string indexLine = indexLinkOf(positionIndex, indexName) + printed(" %5u", rin);
  printProgressLine(positionIndex, name);
  overlayChartText(origin.row, origin.column, name);
  if (positionIndex == 0 && partner.rin != 0) {
    std::string partnerName = withRinSuffix(format::formatName(partner), partner.rin);
    overlayChartText(origin.row + 8, origin.column + 9, partnerName);
  }
  workfiles::RinPlacement placement;
  workfiles::readPlacement(placement, rin);
  if (placement.placed != 0 && positionIndex != 0) {
    drawReference(origin, placement);
    return 0;
  }
  drawInFull(origin, positionIndex, person, partner, indexLine);
  return 1;
}

void writeGrid(platform::OutFile& page) {
  for (std::string row : chartGrid) {
    trimTrailingBlanks(row);
    page.write(row);
    page.write("\n", 1);
  }
}

}  // namespace chart
