// The table of the five PAF files, their header counts and record reads (see
// paf_file.h). A record that cannot be read leaves zero bytes; a file that failed
// to open behaves like a file without records.
#include "paf/paf_file.h"

#include <cstdio>
#include <cstring>

#include "paf/paf_records.h"
#include "platform/decimal.h"

namespace paf {

uint16_t rin_max = 0;

namespace {

// The header count: after byte 0, ten bytes of decimal text.
constexpr size_t kCountFieldLength = 10;

PafFile pafFiles[kPafFileCount] = {
    {"name2.dat", kNameRecordLength, {}, 0},
    {"indiv2.dat", kIndividualRecordLength, {}, 0},
    {"marr2.dat", kMarriageRecordLength, {}, 0},
    {"notes2.dat", kNoteRecordLength, {}, 0},
    {"namadd2.dat", kNameAddressRecordLength, {}, 0},
};

uint16_t readHeaderCount(std::FILE* stream) {
  char field[kCountFieldLength] = {};
  std::fgetc(stream);  // byte 0 is a blank
  size_t got = std::fread(field, 1, kCountFieldLength, stream);
  return platform::decimalLow16(field, got);
}

}  // namespace

void openPafFile(int kind) {
  PafFile* file = pafFileOfKind(kind);
  if (file == nullptr) return;
  file->rec_count = 0;
  if (!file->stream.open(file->fileName, "rb")) {
    std::fprintf(stderr, "Cannot open %s.\n", file->fileName);
    return;
  }
  file->rec_count = readHeaderCount(file->stream.stream());
}

PafFile* pafFileOfKind(int kind) {
  if (kind < 0 || kind >= kPafFileCount) return nullptr;
  return &pafFiles[kind];
}

void readPafRecord(PafFile& file, uint16_t n, unsigned char* buffer) {
  std::memset(buffer, 0, file.recordLength);
  size_t got = 0;
  if (std::FILE* stream = file.stream.stream()) {
    std::clearerr(stream);
    // 32 bits: record 65535 of 256 bytes lies beyond 16 MB.
    uint32_t offset = static_cast<uint32_t>(n) * file.recordLength;
    if (std::fseek(stream, static_cast<long>(offset), SEEK_SET) == 0) {
      got = std::fread(buffer, 1, file.recordLength, stream);
    }
  }
  if (got == 0) std::printf("Error in read %u\n", static_cast<unsigned>(n));
}

void resetPafFiles() {
  for (PafFile& file : pafFiles) {
    file.stream.close();
    file.rec_count = 0;
  }
  rin_max = 0;
}

}  // namespace paf
