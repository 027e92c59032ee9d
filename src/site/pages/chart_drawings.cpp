// Reading where pedchart drew each person (see chart_drawings.h).
#include "site/pages/chart_drawings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "site/failure/site_failure.h"

namespace site {

// The table of the drawings, by RIN (the friend of ChartDrawings that fills it).
ChartDrawings tableOf(std::vector<ChartSpot> drawn);

namespace {

// More charts than a run can make (each has a subject of its own among at most 65,535
// people, and a continuation chart another).
constexpr unsigned long kMostCharts = 1ul << 20;

bool inRange(unsigned long rin, unsigned long chart, unsigned long position) {
  return rin != 0 && rin <= 65535 && chart != 0 && chart <= kMostCharts && position != 0 &&
         position <= 15;
}

// One line "RIN\tCHART\tPOSITION\tKIND"; false when it does not read so.
bool readDrawing(const char* line, ChartSpot& drawing) {
  char* end = nullptr;
  unsigned long rin = std::strtoul(line, &end, 10);
  if (end == line || *end != '\t') return false;
  const char* at = end + 1;
  unsigned long chart = std::strtoul(at, &end, 10);
  if (end == at || *end != '\t') return false;
  at = end + 1;
  unsigned long position = std::strtoul(at, &end, 10);
  if (end == at || *end != '\t' || !inRange(rin, chart, position)) return false;
  std::string kind(end + 1, std::strcspn(end + 1, "\r\n"));
  if (kind != "full" && kind != "reference") return false;
  drawing = {static_cast<uint32_t>(chart), static_cast<uint32_t>(rin),
             static_cast<uint8_t>(position), kind == "full"};
  return true;
}

std::vector<ChartSpot> drawingsIn(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "re");
  if (file == nullptr) {
    fail("cannot read where pedchart drew the people (%s): %s", path.c_str(), std::strerror(errno));
  }
  std::vector<ChartSpot> drawings;
  char line[128];
  ChartSpot drawing;
  while (std::fgets(line, sizeof line, file) != nullptr) {
    if (readDrawing(line, drawing)) drawings.push_back(drawing);
  }
  std::fclose(file);
  return drawings;
}

}  // namespace

ChartDrawings chartDrawingsOf(const std::vector<chart::Drawing>& drawings) {
  std::vector<ChartSpot> spots;
  spots.reserve(drawings.size());
  for (const chart::Drawing& drawing : drawings) {
    if (drawing.chart < 0 ||
        !inRange(drawing.rin, static_cast<unsigned long>(drawing.chart), drawing.position)) {
      continue;
    }
    spots.push_back({static_cast<uint32_t>(drawing.chart), static_cast<uint16_t>(drawing.rin),
                     drawing.position, drawing.full});
  }
  return tableOf(std::move(spots));
}

ChartDrawings readChartDrawings(const std::string& path) {
  return tableOf(drawingsIn(path));
}

ChartDrawings tableOf(std::vector<ChartSpot> drawn) {
  ChartDrawings table;
  table.spots_ = std::move(drawn);
  std::vector<ChartSpot>& spots = table.spots_;
  spots.shrink_to_fit();
  // By RIN, the drawing in full first, the others in the order drawn.
  std::stable_sort(spots.begin(), spots.end(), [](const ChartSpot& a, const ChartSpot& b) {
    return a.rin != b.rin ? a.rin < b.rin : a.full > b.full;
  });
  table.starts_.assign(65537, 0);
  std::vector<bool> charts;
  for (const ChartSpot& spot : spots) {
    ++table.starts_[spot.rin + 1];
    if (spot.chart >= charts.size()) charts.resize(spot.chart + 1);
    if (!charts[spot.chart]) ++table.charts_;
    charts[spot.chart] = true;
  }
  for (size_t rin = 1; rin < table.starts_.size(); ++rin) {
    if (table.starts_[rin] != 0) ++table.peopleDrawn_;
    table.starts_[rin] += table.starts_[rin - 1];
  }
  return table;
}

std::span<const ChartSpot> ChartDrawings::of(uint32_t rin) const {
  if (rin + 1 >= starts_.size()) return {};
  return std::span<const ChartSpot>(spots_).subspan(starts_[rin], starts_[rin + 1] - starts_[rin]);
}

const ChartSpot* ChartDrawings::fullOf(uint32_t rin) const {
  std::span<const ChartSpot> spots = of(rin);
  return !spots.empty() && spots.front().full ? &spots.front() : nullptr;
}

void appendChartLink(std::string& out, const std::string& prefix, const ChartSpot& spot) {
  out += prefix;
  out += '_';
  if (spot.chart < 100) out += spot.chart < 10 ? "00" : "0";
  out += std::to_string(spot.chart);
  out += ".html#p01n";
  if (spot.position < 10) out += '0';
  out += std::to_string(spot.position);
}

}  // namespace site
