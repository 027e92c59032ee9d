// The file of where everyone stands (see whereabouts.h).
#include "chart/whereabouts.h"

#include "format/text_fields.h"
#include "platform/ending/fatal.h"
#include "platform/files/files.h"

namespace chart {
namespace {

constexpr size_t kWhereaboutsBuffer = 64 * 1024;

}  // namespace

void openWhereabouts(Whereabouts& whereabouts, const std::string& fileName) {
  platform::OutFile& whereaboutsFile = whereabouts.file;
  if (!whereaboutsFile.open(fileName, "w", kWhereaboutsBuffer)) {
    platform::fatal(stderr, "Unable to open output file %s. Aborting\n", fileName.c_str());
  }
}

void keepInMemory(Whereabouts& whereabouts) {
  whereabouts.inMemory = true;
  whereabouts.drawings.clear();
}

void noteDrawing(Whereabouts& whereabouts, uint32_t rin, int32_t chartNumber, int position,
                 bool inFull) {
  if (whereabouts.inMemory) {
    whereabouts.drawings.push_back({rin, chartNumber, static_cast<uint8_t>(position), inFull});
    return;
  }
  platform::OutFile& whereaboutsFile = whereabouts.file;
  std::string& line = whereabouts.line;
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

void closeWhereabouts(Whereabouts& whereabouts) {
  platform::OutFile& whereaboutsFile = whereabouts.file;
  if (whereaboutsFile.isOpen()) whereaboutsFile.closeChecked();
}

}  // namespace chart
