// The file of where everyone stands (see whereabouts.h).
#include "chart/whereabouts.h"

#include "format/text_fields.h"
#include "platform/ending/fatal.h"
#include "platform/files/files.h"

namespace chart {
namespace {

constexpr size_t kWhereaboutsBuffer = 64 * 1024;
platform::OutFile whereaboutsFile;
std::string line;

}  // namespace

void openWhereabouts(const std::string& fileName) {
  if (!whereaboutsFile.open(fileName, "w", kWhereaboutsBuffer)) {
    platform::fatal(stderr, "Unable to open output file %s. Aborting\n", fileName.c_str());
  }
}

void noteDrawing(uint16_t rin, int32_t chartNumber, int position, bool inFull) {
  if (!whereaboutsFile.isOpen()) return;
  line.clear();
  format::appendNumber(line, rin);
  line.push_back('\t');
  format::appendNumber(line, chartNumber);
  line.push_back('\t');
  format::appendNumber(line, position);
  line.append(inFull ? "\tfull\n" : "\treference\n");
  whereaboutsFile.write(line);
}

void closeWhereabouts() {
  if (whereaboutsFile.isOpen()) whereaboutsFile.closeChecked();
}

}  // namespace chart
