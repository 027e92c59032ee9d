// Binary work-file access shared by the placements and the continuation queue
// (see record_io.h).
#include "workfiles/record_io.h"

#include <cstdio>
#include <string>

#include "platform/ending/fatal.h"

namespace workfiles {

void putInt16(unsigned char* at, int16_t value) {
  uint16_t bits = static_cast<uint16_t>(value);
  at[0] = static_cast<unsigned char>(bits & 0xFF);
  at[1] = static_cast<unsigned char>(bits >> 8);
}

int16_t getInt16(const unsigned char* at) {
  return static_cast<int16_t>(static_cast<uint16_t>(at[0] | (at[1] << 8)));
}

void putInt32(unsigned char* at, int32_t value) {
  uint32_t bits = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>((bits >> (8 * i)) & 0xFF);
}

int32_t getInt32(const unsigned char* at) {
  uint32_t bits = 0;
  for (int i = 3; i >= 0; --i) bits = (bits << 8) | at[i];
  return static_cast<int32_t>(bits);
}

int32_t keptInWidth(ChartNumberWidth width, int64_t value) {
  if (width == ChartNumberWidth::k32) return static_cast<int32_t>(value);
  return static_cast<int16_t>(static_cast<uint16_t>(value & 0xFFFF));
}

void openWorkFile(platform::File& file, const char* name, const char* mode, const char* failure) {
  if (!file.open(name, mode)) platform::fatal(stdout, failure, name);
}

bool readRecordAt(const char* name, const char* failure, int64_t offset, unsigned char* image,
                  size_t length) {
  platform::File file;
  openWorkFile(file, name, "rb", failure);
  if (offset < 0 || fseeko(file.stream(), static_cast<off_t>(offset), SEEK_SET) != 0) {
    file.close();
    return false;
  }
  std::fread(image, 1, length, file.stream());
  file.close();
  return true;
}

void heldWriteFailed(platform::PositionedFile& held) {
  std::string name = held.name();
  held.close();
  platform::fatal(stderr, "Unable to write output file %s. Aborting\n", name.c_str());
}

}  // namespace workfiles
