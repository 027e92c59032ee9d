// What pedsite makes of the console of the charts while they are made (a chart run
// in pedsite's process gives it no option summary; pedchart's standard output
// begins with one): the option summary (up to its first empty line) is dropped; the progress
// lines ("Chart 007 Position 03 NAME", each ended by a CR) count the charts begun,
// shown as one line "Making charts: N" on the error stream that rewrites itself
// only when that stream is a terminal (and is not shown otherwise); "Sorting index
// file" is dropped; any other line (such as a read error) goes to the error stream.
//   ChartProgress progress(stderr, isatty(2)); progress.take(output)...; progress.finish();
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace site {

class ChartProgress {
 public:
  ChartProgress(std::FILE* console, bool onTerminal, bool summaryFirst = true)
      : console_(console), onTerminal_(onTerminal), pastSummary_(!summaryFirst) {}
  void take(std::string_view output);
  // Takes a last line without its end, and ends the progress line.
  void finish();
  int chartsBegun() const { return chartsBegun_; }

 private:
  void takeLine(const std::string& line);
  void show();

  std::FILE* console_;
  bool onTerminal_;
  bool pastSummary_;
  bool showing_ = false;  // a progress line stands on the terminal, not yet ended
  int chartsBegun_ = 0;
  std::string lastChart_;
  std::string pending_;  // a line not yet ended
};

}  // namespace site
