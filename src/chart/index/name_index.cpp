// The index work file (see name_index.h).
#include "chart/index/name_index.h"

#include <cstdio>

#include "platform/ending/fatal.h"
#include "platform/files/files.h"

namespace chart {
namespace {

// Index lines go to the file 64 KB at a time.
constexpr size_t kIndexBuffer = 64 * 1024;

}  // namespace

void openIndexWorkFile(platform::OutFile& indexWorkFile) {
  if (!indexWorkFile.open(kIndexWorkFile, "w", kIndexBuffer)) {
    platform::fatal(stderr, "Unable to open temporary index file. Aborting\n");
  }
}

void writeIndexLine(platform::OutFile& indexWorkFile, const std::string& line) {
  indexWorkFile.write(line);
  indexWorkFile.write("\n", 1);
}

void closeIndexWorkFile(platform::OutFile& indexWorkFile) {
  indexWorkFile.closeChecked();
}

void removeIndexWorkFile() {
  platform::removeFile(kIndexWorkFile);
}

}  // namespace chart
