// Reading where pedchart drew each person (see chart_drawings.h).
#include "site/pages/chart_drawings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include "site/site_failure.h"

namespace site {
namespace {

struct Drawing {
  uint16_t rin;
  ChartSpot spot;
};

// One line "RIN\tCHART\tPOSITION\tKIND"; false when it does not read so.
bool readDrawing(const char* line, Drawing& drawing) {
  char* end = nullptr;
  unsigned long rin = std::strtoul(line, &end, 10);
  if (end == line || *end != '\t' || rin == 0 || rin > 65535) return false;
  const char* at = end + 1;
  unsigned long chart = std::strtoul(at, &end, 10);
  if (end == at || *end != '\t' || chart == 0 || chart > UINT32_MAX) return false;
  at = end + 1;
  unsigned long position = std::strtoul(at, &end, 10);
  if (end == at || *end != '\t' || position == 0 || position > 15) return false;
  std::string kind(end + 1, std::strcspn(end + 1, "\r\n"));
  if (kind != "full" && kind != "reference") return false;
  drawing = {static_cast<uint16_t>(rin),
             {static_cast<uint32_t>(chart), static_cast<uint8_t>(position), kind == "full"}};
  return true;
}

std::vector<Drawing> drawingsIn(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "re");
  if (file == nullptr) {
    fail("cannot read where pedchart drew the people (%s): %s", path.c_str(), std::strerror(errno));
  }
  std::vector<Drawing> drawings;
  char line[128];
  Drawing drawing{};
  while (std::fgets(line, sizeof line, file) != nullptr) {
    if (readDrawing(line, drawing)) drawings.push_back(drawing);
  }
  std::fclose(file);
  return drawings;
}

}  // namespace

ChartDrawings readChartDrawings(const std::string& path) {
  std::vector<Drawing> drawings = drawingsIn(path);
  // By RIN, the drawing in full first, the others in the order drawn.
  std::stable_sort(drawings.begin(), drawings.end(), [](const Drawing& a, const Drawing& b) {
    return a.rin != b.rin ? a.rin < b.rin : a.spot.full > b.spot.full;
  });
  ChartDrawings table;
  table.starts_.assign(65537, 0);
  std::set<uint32_t> charts;
  for (const Drawing& drawing : drawings) {
    ++table.starts_[drawing.rin + 1];
    table.spots_.push_back(drawing.spot);
    charts.insert(drawing.spot.chart);
  }
  for (size_t rin = 1; rin < table.starts_.size(); ++rin) {
    if (table.starts_[rin] != 0) ++table.peopleDrawn_;
    table.starts_[rin] += table.starts_[rin - 1];
  }
  table.charts_ = static_cast<uint32_t>(charts.size());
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

std::string chartLink(const std::string& prefix, const ChartSpot& spot) {
  char tail[48];
  std::snprintf(tail, sizeof tail, "_%3.3u.html#p01n%2.2u", spot.chart,
                static_cast<unsigned>(spot.position));
  return prefix + tail;
}

}  // namespace site
