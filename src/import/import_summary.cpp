// Writing the date reports, one a line, the replacement warning, and the conversion
// summary, one labelled count a line.
#include "import/import_summary.h"

#include <algorithm>
#include <cstdlib>

#include "platform/text/cp437.h"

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

// A stored text as UTF-8 for the console.
std::string shownText(const std::string& stored, const ImportCounts& counts) {
  return counts.textForm == paf::TextForm::kUtf8 ? stored : platform::cp437ToUtf8(stored);
}

// The option that names the character set, as the one who runs ged2paf writes it.
const char* charsetOption() {
  const char* option = std::getenv(kCharsetOptionVariable);
  return option != nullptr && *option != '\0' ? option : "-c";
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
                 dateProblemText(reports[i].problem), shownText(reports[i].text, counts).c_str());
  }
  if (reports.size() > kReportedDates) {
    std::fprintf(err, "ged2paf: %s: %zu more dates not held whole, counted in the summary\n",
                 input.c_str(), reports.size() - kReportedDates);
  }
}

void reportReplacements(std::FILE* err, const std::string& input, const std::string& charset,
                        const ImportCounts& counts) {
  if (counts.replacedCharacters == 0) return;
  bool utf8 = counts.textForm == paf::TextForm::kUtf8;
  std::fprintf(err,
               "ged2paf: %s: %llu character%s replaced by '?' (bytes that do not read as %s%s)",
               input.c_str(), static_cast<unsigned long long>(counts.replacedCharacters),
               counts.replacedCharacters == 1 ? "" : "s", charset.c_str(),
               utf8 ? "" : ", or letters that code page 437 lacks");
  std::fprintf(err, counts.replacements.list().empty() ? "\n" : "; the first:\n");
  for (const Replacement& replacement : counts.replacements.list()) {
    std::fprintf(err, "ged2paf: %s: line %llu: \"%s\"\n", input.c_str(),
                 static_cast<unsigned long long>(replacement.lineNumber),
                 replacement.context.c_str());
  }
  std::fprintf(
      err, "ged2paf: %s: if the file is in another character set than %s, name it with %s NAME%s\n",
      input.c_str(), charset.c_str(), charsetOption(),
      utf8 ? "" : "; -u keeps every letter, in a database of UTF-8 texts");
}

void printSummary(std::FILE* out, const std::string& input, const std::string& charset,
                  const std::string& folder, const ImportCounts& counts) {
  std::fprintf(out, "Converted %s (%s) into the PAF database in %s%s\n", input.c_str(),
               charset.c_str(), folder.c_str(),
               counts.textForm == paf::TextForm::kUtf8 ? " (UTF-8 texts)" : "");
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
