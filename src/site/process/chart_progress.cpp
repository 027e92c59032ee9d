// Reading pedchart's console output (see chart_progress.h).
#include "site/process/chart_progress.h"

#include <cstdio>

namespace site {
namespace {

constexpr std::string_view kChartWord = "Chart ";
constexpr std::string_view kPositionWord = " Position ";

// The chart number of a progress line; empty for any other line.
std::string chartNumberOf(const std::string& line) {
  if (line.compare(0, kChartWord.size(), kChartWord) != 0) return "";
  size_t end = line.find_first_not_of("0123456789", kChartWord.size());
  if (end == kChartWord.size() || end == std::string::npos) return "";
  if (line.compare(end, kPositionWord.size(), kPositionWord) != 0) return "";
  return line.substr(kChartWord.size(), end - kChartWord.size());
}

}  // namespace

void ChartProgress::take(std::string_view output) {
  for (char c : output) {
    if (c == '\r' || c == '\n') {
      takeLine(pending_);
      pending_.clear();
    } else {
      pending_.push_back(c);
    }
  }
}

void ChartProgress::finish() {
  if (!pending_.empty()) takeLine(pending_);
  pending_.clear();
  if (showing_) std::fprintf(console_, "\rMaking charts: %d, done.\n", chartsBegun_);
  showing_ = false;
}

void ChartProgress::takeLine(const std::string& line) {
  if (!pastSummary_) {
    pastSummary_ = line.empty();
    return;
  }
  if (line.empty() || line == "Sorting index file") return;
  std::string chart = chartNumberOf(line);
  if (!chart.empty()) {
    if (chart != lastChart_) {
      lastChart_ = chart;
      ++chartsBegun_;
      show();
    }
    return;
  }
  if (showing_) std::fputc('\n', console_);
  showing_ = false;
  std::fprintf(console_, "%s\n", line.c_str());
}

void ChartProgress::show() {
  if (!onTerminal_) return;
  std::fprintf(console_, "\rMaking charts: %d", chartsBegun_);
  std::fflush(console_);
  showing_ = true;
}

}  // namespace site
