// Shared access to the binary work files: their little-endian 16-bit fields, opening
// a work file or ending the run with its message (standard output), reading one
// fixed-size record at a byte offset by opening and closing the file around the read,
// and the failure of a write to a file held open for the run. Chart numbers take 16
// bits in the files of a plain run and 32 in those of a whole-family run.
//   putInt16 / getInt16, putInt32 / getInt32, openWorkFile, readRecordAt, heldWriteFailed
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/files/files.h"
#include "platform/files/positioned_file.h"

namespace workfiles {

// The width of the chart numbers in the work files of a run.
enum class ChartNumberWidth { k16, k32 };
// The width of the RINs in the work files of a run.
enum class RinWidth { k16, k32 };
constexpr uint32_t kHighest16BitRin = 65535;
// 16 bits for a family whose RINs all fit them, else 32.
inline RinWidth rinWidthFor(uint32_t highestRin) {
  return highestRin > kHighest16BitRin ? RinWidth::k32 : RinWidth::k16;
}

void putInt16(unsigned char* at, int16_t value);
int16_t getInt16(const unsigned char* at);
void putInt32(unsigned char* at, int32_t value);
int32_t getInt32(const unsigned char* at);
// A chart number or count as a work file of that width keeps it: in 16 bits the low
// 16 bits, signed.
int32_t keptInWidth(ChartNumberWidth width, int64_t value);

// Opens the file with the fopen mode; when that fails, writes failure (a format with
// one "%s" for the name) on standard output and ends the run.
void openWorkFile(platform::File& file, const char* name, const char* mode, const char* failure);

// Opens the file with "rb" (or ends the run with failure), positions at offset and
// reads up to length bytes over image, then closes. Bytes that are not there (a short
// read) leave image as it was. False when the positioning failed: nothing was read.
bool readRecordAt(const char* name, const char* failure, int64_t offset, unsigned char* image,
                  size_t length);

// A write to a held work file failed: closes it and ends the run with
// "Unable to write output file %s. Aborting\n" on the error stream.
[[noreturn]] void heldWriteFailed(platform::PositionedFile& held);

}  // namespace workfiles
