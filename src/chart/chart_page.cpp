// The chart template, the grid, person blocks and the rows of a chart page (see
// chart_page.h). Database text is cut on its stored characters (format/stored_text.h),
// then escaped and converted to UTF-8 (pageText) before it goes into the grid. In a
// code page 437 database every character of a grid row takes one column; in a UTF-8
// database a column is what the characters take on screen (a mark none, a wide letter
// two), so the picture keeps its shape whatever the letters.
#include "chart/chart_page.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "chart/index/name_index.h"
#include "chart/markup/page_text.h"
#include "chart/markup/person_links.h"
#include "chart/markup/trim.h"
#include "chart/run_context.h"
#include "chart/visited_numbers.h"
#include "chart/whereabouts.h"
#include "format/paf_format.h"
#include "format/stored_text.h"
#include "format/text_fields.h"
#include "paf/paf_file.h"
#include "platform/text/utf8_text.h"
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

namespace {

void dropRowLinks(std::vector<RowLink>& rowLinks, int16_t row) {
  std::erase_if(rowLinks, [row](const RowLink& link) { return link.row == row; });
}

// "<A HREF=\"URL\">", the start of a link to a person's page.
void appendPersonLinkStart(std::string& out, std::string_view url) {
  out.append("<A HREF=\"");
  out.append(url);
  out.append("\">");
}

// The bytes of the row that the text took, without its trailing blanks, become a
// link to the URL.
void keepNameLink(ChartDrawing& drawing, int16_t row, size_t start, std::string_view shown,
                  std::string_view url) {
  if (url.empty() || start == std::string::npos) return;
  size_t length = shown.find_last_not_of(' ');
  if (length == std::string_view::npos) return;
  ++length;
  std::string text;
  appendPersonLinkStart(text, url);
  text.append(shown.substr(0, length));
  text.append("</A>");
  drawing.rowLinks.push_back({row, start, length, std::move(text)});
}

// A row with its links and without its trailing blanks.
void appendLinkedRow(const ChartDrawing& drawing, std::string& out, int16_t row, size_t trimmed) {
  const std::string& line = drawing.grid[row];
  size_t at = 0;
  for (const RowLink& link : drawing.rowLinks) {
    if (link.row != row || link.start < at || link.start + link.length > trimmed) continue;
    out.append(line, at, link.start - at);
    out.append(link.text);
    at = link.start + link.length;
  }
  out.append(line, at, trimmed - at);
}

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

// True when no byte is above 0x7F: then every byte is a character of its own.
bool isAscii(const char* bytes, size_t length) {
  size_t at = 0;
  for (; at + 8 <= length; at += 8) {
    uint64_t word;
    std::memcpy(&word, bytes + at, 8);
    if ((word & 0x8080808080808080ull) != 0) return false;
  }
  for (; at < length; ++at) {
    if (static_cast<unsigned char>(bytes[at]) >= 0x80) return false;
  }
  return true;
}

// The byte offset of the character at the column, or npos when the text is shorter.
// Before the first byte above 0x7F the column is the offset.
size_t byteOffsetOfColumn(std::string_view text, size_t column) {
  if (isAscii(text.data(), std::min(column, text.size()))) {
    if (column > text.size()) return std::string_view::npos;
    if (column == text.size() || startsCharacter(text[column])) return column;
  }
  size_t characters = 0;
  for (size_t offset = 0; offset < text.size(); ++offset) {
    if (!startsCharacter(text[offset])) continue;
    if (characters == column) return offset;
    ++characters;
  }
  return characters == column ? text.size() : std::string_view::npos;
}

size_t characterCount(std::string_view text) {
  if (isAscii(text.data(), text.size())) return text.size();
  size_t characters = 0;
  for (char byte : text) characters += startsCharacter(byte) ? 1 : 0;
  return characters;
}

// The byte offset at which the column begins in a row of a UTF-8 database, or npos
// when the row ends before it. A wide letter that the column would cut in two becomes
// blanks first.
size_t utf8RowOffset(std::string& row, size_t column) {
  platform::ColumnSpot spot = platform::utf8ColumnSpot(row, column);
  if (!spot.found) return spot.firstColumn == column ? row.size() : std::string::npos;
  if (spot.firstColumn == column) return spot.offset;
  row.replace(spot.offset, spot.length, static_cast<size_t>(spot.width), ' ');
  return spot.offset + (column - spot.firstColumn);
}

// overlayText in a UTF-8 database: the columns as they show. (Kept out of overlayText,
// so that the code page 437 path stays as lean as it was.)
[[gnu::noinline]] size_t overlayUtf8Text(std::string& row, size_t column, std::string_view text,
                                         size_t maxLength) {
  text = text.substr(0, platform::utf8CutToColumns(text, maxLength));
  size_t start = utf8RowOffset(row, column);
  if (start == std::string::npos) return start;  // lands after the row's end: never shown
  size_t end = utf8RowOffset(row, column + platform::utf8Columns(text));
  if (end == std::string::npos) {
    row.replace(start, std::string::npos, text);
  } else {
    row.replace(start, end - start, text);
  }
  return start;
}

// Database text as a chart text (see overlayChartText); the page text written and
// the byte offset where it begins in the row (npos when not written).
size_t drawChartText(RunContext& context, int16_t row, int16_t column, std::string_view stored,
                     const std::string** written = nullptr) {
  std::string& shown = context.drawing.texts.chartText;
  shown.clear();
  appendPageText(context.family.textForm(), shown,
                 format::cutStoredToColumns(context.family.textForm(), stored, kChartTextLength));
  if (written != nullptr) *written = &shown;
  return overlayText(context, row, column, shown);
}

// A name drawn as a chart text, also a link to the person's page when he has one.
void drawName(RunContext& context, int16_t row, int16_t column, std::string_view stored,
              uint32_t rin) {
  const std::string* shown = nullptr;
  size_t start = drawChartText(context, row, column, stored, &shown);
  keepNameLink(context.drawing, row, start, *shown, personLinkOf(context.links, rin));
}

// RINs print as the unsigned numbers they are, as the chart shows them.
void appendRinSuffix(const RunContext& context, std::string& name, uint32_t rin) {
  if (context.options.showRin == 0) return;
  name.push_back('-');
  format::appendNumber(name, rin);
}

// The columns of the RIN of an index line, right-aligned: those of RIN 65535, or in a
// family of higher RINs those of its highest, so that the lines stay aligned and sort
// by RIN among equal names.
int indexRinColumns(const RunContext& context) {
  uint32_t highest = std::max(context.family.highestRin(), workfiles::kHighest16BitRin);
  int columns = 1;
  for (; highest >= 10; highest /= 10) ++columns;
  return columns;
}

// "<A HREF = \"PREFIX_CHART.html#p01nPOSITION\">": the chart with at least three digits,
// the position with two.
void appendLinkStart(const RunContext& context, std::string& out, int32_t chartNumber,
                     int position) {
  out.append("<A HREF = \"");
  out.append(context.options.filePrefix);
  out.push_back('_');
  format::appendNumber(out, chartNumber, 3);
  out.append(".html#p01n");
  format::appendNumber(out, position, 2);
  out.append("\">");
}

// "Chart %3.3d Position %2.2d %32.32s\r" on the run's console.
void printProgressLine(RunContext& context, int16_t positionIndex, std::string_view name) {
  std::string& line = context.drawing.texts.console;
  line.assign("Chart ");
  format::appendNumber(line, context.state.currentChart, 3);
  line.append(" Position ");
  format::appendNumber(line, positionIndex + 1, 2);
  line.push_back(' ');
  paf::TextForm form = context.family.textForm();
  std::string_view shown = format::cutStoredToColumns(form, name, kProgressNameLength);
  format::appendStoredAligned(form, line, shown, kProgressNameLength, false);
  line.push_back('\r');
  fwrite_unlocked(line.data(), 1, line.size(), context.console);
}

// The link to the person's position and his name surname first in 32 columns.
void startIndexLine(const RunContext& context, std::string& line, int16_t positionIndex,
                    std::string_view indexName) {
  line.clear();
  appendLinkStart(context, line, context.state.currentChart, positionIndex + 1);
  paf::TextForm form = context.family.textForm();
  std::string_view shown = format::cutStoredToColumns(form, indexName, kIndexNameLength);
  appendPageText(form, line, shown);
  line.append(kIndexNameLength - format::storedColumns(form, shown), ' ');
  line.append("</A>");
}

// " %14s" with the page text of a date.
void appendIndexDate(RunContext& context, std::string& line, std::string_view stored) {
  BlockTexts& texts = context.drawing.texts;
  texts.shown.clear();
  appendPageText(context.family.textForm(), texts.shown, stored);
  line.push_back(' ');
  format::appendAligned(line, texts.shown, 14, false);
}

// Where the person was placed on an earlier chart: the same-person line and its link.
void drawReference(RunContext& context, const BlockOrigin& origin,
                   const workfiles::RinPlacement& placement) {
  int position = placement.positionIndex + 1;
  overlayText(context, origin.row + 2, origin.column + 6, "This person is the same person",
              kChartTextLength);
  std::string& link = context.drawing.texts.field;
  link.clear();
  appendLinkStart(context, link, placement.chartNumber, position);
  link.append("as no. ");
  format::appendNumber(link, position);
  link.append(" on chart no. ");
  format::appendNumber(link, placement.chartNumber);
  link.append("</A>");
  overlayText(context, origin.row + 3, origin.column + 6, link);
}

void drawDate(RunContext& context, int16_t row, int16_t column, const family::TextKey& date) {
  std::string& field = context.drawing.texts.field;
  field.clear();
  context.family.appendDate(field, date);
  overlayChartText(context, row, column, field);
}

void drawPlace(RunContext& context, int16_t row, int16_t column, const family::TextKey& place) {
  std::string& field = context.drawing.texts.field;
  field.clear();
  context.family.appendPlace(field, place);
  overlayChartText(context, row, column, field);
}

// The marriage of the person with the partner (a partner of RIN 0 matches a marriage
// without a spouse). A damaged chain that comes back to a marriage already seen ends
// the walk there.
void drawMarriage(RunContext& context, const BlockOrigin& origin, const family::Person& person,
                  const family::Person& partner) {
  bool isMan = person.sex == 'M';
  VisitedNumbers visited;
  for (uint32_t number = person.firstFamily; number != 0 && !visited.seenBefore(number);) {
    family::Family marriage = context.family.family(number);
    uint32_t spouse = isMan ? marriage.wife : marriage.husband;
    if (spouse == partner.rin) {
      drawDate(context, origin.row + 3, origin.column + 6, marriage.date);
      drawPlace(context, origin.row + 4, origin.column + 6, marriage.place);
      return;
    }
    number = isMan ? marriage.husbandNextFamily : marriage.wifeNextFamily;
  }
}

// The dates and places of a person drawn in full, and his index line completed and
// written.
void drawInFull(RunContext& context, const BlockOrigin& origin, int16_t positionIndex,
                const family::Person& person, const family::Person& partner) {
  bool marriageLines = hasMarriageLines(positionIndex + 1);
  int shift = marriageLines ? 2 : 0;
  BlockTexts& texts = context.drawing.texts;
  std::string& line = texts.indexLine;
  drawDate(context, origin.row + 1, origin.column + 6, person.birthDate);
  appendIndexDate(context, line, texts.field);
  drawPlace(context, origin.row + 2, origin.column + 6, person.birthPlace);
  if (marriageLines) drawMarriage(context, origin, person, partner);
  drawDate(context, origin.row + 3 + shift, origin.column + 6, person.deathDate);
  appendIndexDate(context, line, texts.field);
  writeIndexLine(context.indexFile, line);
  drawPlace(context, origin.row + 4 + shift, origin.column + 6, person.deathPlace);
}

}  // namespace

const ChartTemplate& chartTemplate() {
  static const ChartTemplate rows = makeChartTemplate();
  return rows;
}

void loadTemplate(RunContext& context) {
  ChartDrawing& drawing = context.drawing;
  drawing.grid = chartTemplate();
  drawing.rowLinks.clear();
  drawing.subject.clear();
}

size_t overlayText(RunContext& context, int16_t row, int16_t column, std::string_view text,
                   size_t maxLength) {
  if (row < 0 || row >= kChartRows || column < 0) return std::string::npos;
  ChartDrawing& drawing = context.drawing;
  if (!drawing.rowLinks.empty()) dropRowLinks(drawing.rowLinks, row);
  std::string& line = drawing.grid[row];
  if (context.family.textForm() == paf::TextForm::kUtf8) {
    return overlayUtf8Text(line, static_cast<size_t>(column), text, maxLength);
  }
  size_t textBytes = byteOffsetOfColumn(text, maxLength);
  if (textBytes == std::string_view::npos) textBytes = text.size();
  text = text.substr(0, textBytes);
  size_t start = byteOffsetOfColumn(line, column);
  if (start == std::string::npos) return start;  // lands after the row's end: never shown
  size_t end = byteOffsetOfColumn(line, column + characterCount(text));
  if (end == std::string::npos) {
    line.replace(start, std::string::npos, text);
  } else {
    line.replace(start, end - start, text);
  }
  return start;
}

std::string continuationLink(const RunContext& context, int32_t chartNumber,
                             std::string_view storedName) {
  std::string link;
  appendLinkStart(context, link, chartNumber, 1);
  appendPageText(context.family.textForm(), link, storedName);
  link.append(" -></A>");
  return link;
}

void overlayChartText(RunContext& context, int16_t row, int16_t column, std::string_view stored) {
  drawChartText(context, row, column, stored);
}

void drawContinuationLink(RunContext& context, int position, uint32_t rin, int32_t chartNumber,
                          std::string_view storedName) {
  const BlockOrigin& origin = blockOrigins[position - 1];
  std::string link = continuationLink(context, chartNumber, storedName);
  size_t start = overlayText(context, origin.row, origin.column, link);
  std::string_view url = personLinkOf(context.links, rin);
  if (start == std::string::npos || url.empty()) return;
  std::string text;
  appendPersonLinkStart(text, url);
  appendPageText(context.family.textForm(), text, storedName);
  text.append("</A>");
  appendLinkStart(context, text, chartNumber, 1);
  text.append(" -></A>");
  context.drawing.rowLinks.push_back({origin.row, start, link.size(), std::move(text)});
}

const std::string& subjectName(const RunContext& context) {
  return context.drawing.subject;
}

int drawPerson(RunContext& context, const family::Person& person, const family::Person& partner,
               int16_t positionIndex, uint32_t rin) {
  const BlockOrigin& origin = blockOrigins[positionIndex];
  BlockTexts& texts = context.drawing.texts;
  std::string& name = texts.name;
  name.clear();
  context.family.appendName(name, person, family::NameOrder::kGivenFirst);
  if (positionIndex == 0) context.drawing.subject = name;
  appendRinSuffix(context, name, rin);
  texts.indexName.clear();
  context.family.appendName(texts.indexName, person, family::NameOrder::kSurnameFirst);
  std::string& line = texts.indexLine;
  startIndexLine(context, line, positionIndex, texts.indexName);
  line.push_back(' ');
  format::appendNumber(line, rin, 1, indexRinColumns(context));
  printProgressLine(context, positionIndex, name);
  drawName(context, origin.row, origin.column, name, rin);
  if (positionIndex == 0 && partner.rin != 0) {
    texts.partner.clear();
    context.family.appendName(texts.partner, partner, family::NameOrder::kGivenFirst);
    uint32_t partnerRin = partner.rin;
    appendRinSuffix(context, texts.partner, partnerRin);
    drawName(context, origin.row + 8, origin.column + 9, texts.partner, partnerRin);
  }
  workfiles::RinPlacement placement;
  context.placements.read(placement, rin);
  bool reference = placement.placed != 0 && positionIndex != 0;
  noteDrawing(context.whereabouts, rin, context.state.currentChart, positionIndex + 1, !reference);
  if (reference) {
    drawReference(context, origin, placement);
    return 0;
  }
  drawInFull(context, origin, positionIndex, person, partner);
  return 1;
}

void writeGrid(RunContext& context, platform::OutFile& page) {
  ChartDrawing& drawing = context.drawing;
  std::string& rows = drawing.texts.rows;
  rows.clear();
  std::vector<RowLink>& rowLinks = drawing.rowLinks;
  std::sort(rowLinks.begin(), rowLinks.end(), [](const RowLink& a, const RowLink& b) {
    return a.row != b.row ? a.row < b.row : a.start < b.start;
  });
  for (int16_t row = 0; row < kChartRows; ++row) {
    const std::string& line = drawing.grid[row];
    if (rowLinks.empty()) {
      rows.append(line.data(), trimmedLength(line));
    } else {
      appendLinkedRow(drawing, rows, row, trimmedLength(line));
    }
    rows.push_back('\n');
  }
  page.write(rows);
}

}  // namespace chart
