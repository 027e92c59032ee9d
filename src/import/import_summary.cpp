// Writing the date reports, one a line, and the conversion summary, one labelled
// count a line.
#include "import/import_summary.h"

#include <algorithm>

#include "platform/cp437.h"

namespace gedimport {
namespace {

// Dates reported one by one; the rest are only counted.
constexpr size_t kReportedDates = 20;

const char* dateProblemText(DateProblem problem) {
  switch (problem) {
    case DateProblem::kNoSuchDay: return "no such day in the month; month and year kept";
    case DateProblem::kBeyondPaf: return "date left out: PAF holds the years 1 to 4095";
    case DateProblem::kNotConvertible:
      return "date left out: it does not convert to a Gregorian day";
    default: return "date not read";
  }
}

void printCount(std::FILE* out, const char* label, uint64_t count) {
  std::fprintf(out, "  %-28s %llu\n", label, static_cast<unsigned long long>(count));
}

}  // namespace

void reportDates(std::FILE* err, const std::string& input, const ImportCounts& counts) {
  std::vector<DateReport> reports = counts.dateReports;
  std::stable_sort(reports.begin(), reports.end(), [](const DateReport& a, const DateReport& b) {
    return a.lineNumber < b.lineNumber;
  });
  for (size_t i = 0; i < reports.size() && i < kReportedDates; ++i) {
    std::fprintf(err, "ged2paf: %s: line %llu: %s: %s\n", input.c_str(),
                 static_cast<unsigned long long>(reports[i].lineNumber),
                 dateProblemText(reports[i].problem),
                 platform::cp437ToUtf8(reports[i].text).c_str());
  }
  if (reports.size() > kReportedDates) {
    std::fprintf(err, "ged2paf: %s: %zu more dates not held whole, counted in the summary\n",
                 input.c_str(), reports.size() - kReportedDates);
  }
}

void printSummary(std::FILE* out, const std::string& input, const char* charset,
                  const std::string& folder, const ImportCounts& counts) {
  std::fprintf(out, "Converted %s (%s) into the PAF database in %s\n", input.c_str(), charset,
               folder.c_str());
  printCount(out, "Individuals:", counts.individuals);
  printCount(out, "Families:", counts.families);
  printCount(out, "Individuals with notes:", counts.peopleWithNotes);
  printCount(out, "Note records:", counts.noteRecords);
  printCount(out, "Name and place pieces:", counts.pieces);
  printCount(out, "Malformed lines skipped:", counts.malformedLines);
  printCount(out, "Dangling references skipped:", counts.danglingReferences);
  printCount(out, "Unreadable dates left out:", counts.unreadableDates);
  printCount(out, "Dates PAF cannot hold:", counts.unheldDates);
  printCount(out, "Days not in their month:", counts.daysLeftOut);
  printCount(out, "Deaths stored as Deceased:", counts.deceasedDeaths);
  printCount(out, "Pieces cut to 17 bytes:", counts.cutPieces);
  printCount(out, "Characters replaced by '?':", counts.replacedCharacters);
  printCount(out, "Individuals kept private:", counts.withheldIndividuals);
  printCount(out, "Marriages kept private:", counts.withheldFamilies);
  printCount(out, "Shared notes withheld:", counts.withheldNotes);
}

}  // namespace gedimport
