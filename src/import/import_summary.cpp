// Writing the conversion summary: one labelled count a line.
#include "import/import_summary.h"

namespace gedimport {
namespace {

void printCount(std::FILE* out, const char* label, uint32_t count) {
  std::fprintf(out, "  %-28s %u\n", label, count);
}

}  // namespace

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
  printCount(out, "Pieces cut to 17 bytes:", counts.cutPieces);
  printCount(out, "Characters replaced by '?':", counts.replacedCharacters);
  printCount(out, "Individuals kept private:", counts.withheldIndividuals);
  printCount(out, "Marriages kept private:", counts.withheldFamilies);
  printCount(out, "Shared notes withheld:", counts.withheldNotes);
}

}  // namespace gedimport
