// Where the charts drew each person: the drawings a chart run kept in memory, in the
// order drawn (chart/whereabouts.h), or the file of "pedchart -w", one line per
// drawing, "RIN<TAB>CHART<TAB>POSITION<TAB>KIND" with KIND "full" or "reference",
// taken into one table that gives each person's places (the one where he is drawn in
// full first, then the others in the order drawn), and the links to them. A drawing
// or a line of a RIN, chart number or position out of range is passed over.
//   ChartDrawings drawings = chartDrawingsOf(run's drawings) (or readChartDrawings(path));
//   for (const ChartSpot& spot : drawings.of(rin)) appendChartLink(out, prefix, spot);
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "chart/whereabouts.h"

namespace site {

struct ChartSpot {
  uint32_t chart = 0;
  uint32_t rin = 0;
  uint8_t position = 0;  // 1 to 15
  bool full = false;
};

class ChartDrawings {
 public:
  std::span<const ChartSpot> of(uint32_t rin) const;
  // The place where he is drawn in full, or nullptr.
  const ChartSpot* fullOf(uint32_t rin) const;
  // The people drawn, and the charts named, at least once.
  uint32_t peopleDrawn() const { return peopleDrawn_; }
  uint32_t charts() const { return charts_; }

 private:
  friend ChartDrawings tableOf(std::vector<ChartSpot> spots);
  std::vector<uint32_t> starts_;  // index RIN, one more at the end
  std::vector<ChartSpot> spots_;  // by RIN
  uint32_t peopleDrawn_ = 0;
  uint32_t charts_ = 0;
};

ChartDrawings chartDrawingsOf(const std::vector<chart::Drawing>& drawings);
// A file that cannot be read is a failure.
ChartDrawings readChartDrawings(const std::string& path);

// "PREFIX_NNN.html#p01nPP": the chart's page, its number with at least three digits,
// and the position's anchor.
void appendChartLink(std::string& out, const std::string& prefix, const ChartSpot& spot);

}  // namespace site
