// Writing the conversion summary.
#include "import/import_summary.h"

namespace gedimport {

void printSummary(std::FILE* out, const std::string& input, const char* charset,
                  const std::string& folder, const ImportCounts& counts) {
  std::fprintf(out, "Converted %s (%s) into the PAF database in %s\n", input.c_str(), charset,
               folder.c_str());
  std::fprintf(out, "  Individuals:             %u\n", counts.individuals);
  std::fprintf(out, "  Families:                %u\n", counts.families);
  std::fprintf(out, "  Notes:                   %u records for %u individuals\n",
               counts.noteRecords, counts.peopleWithNotes);
  std::fprintf(out, "  Name and place pieces:   %u\n", counts.pieces);
  std::fprintf(out, "  Malformed lines skipped: %u\n", counts.malformedLines);
  std::fprintf(out, "  Unreadable dates left out: %u\n", counts.unreadableDates);
  std::fprintf(out, "  Dangling references skipped: %u\n", counts.danglingReferences);
  std::fprintf(out, "  Pieces cut to 17 bytes:  %u\n", counts.cutPieces);
  std::fprintf(out, "  Characters replaced by '?': %u\n", counts.replacedCharacters);
}

}  // namespace gedimport
