// The table of the five PAF files, their header counts and record reads (see
// paf_file.h). A record that cannot be read leaves zero bytes; a file that failed
// to open behaves like a file without records. Names, individuals and marriages are
// held in memory (held_records.h); a record not whole in its file is read from it
// each time. Notes are kept instead: a table of places, record n in place n %
// places, made at the first complete read.
#include "paf/paf_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "paf/held_records.h"
#include "paf/paf_records.h"
#include "platform/text/decimal.h"

namespace paf {

uint16_t rin_max = 0;

namespace {

// The header count: after byte 0, ten bytes of decimal text.
constexpr size_t kCountFieldLength = 10;

PafFile pafFiles[kPafFileCount] = {
    {"name2.dat", kNameRecordLength, {}, 0, TextForm::kCp437},
    {"indiv2.dat", kIndividualRecordLength, {}, 0, TextForm::kCp437},
    {"marr2.dat", kMarriageRecordLength, {}, 0, TextForm::kCp437},
    {"notes2.dat", kNoteRecordLength, {}, 0, TextForm::kCp437},
    {"namadd2.dat", kNameAddressRecordLength, {}, 0, TextForm::kCp437},
};

// The fields the record readers take, in the order of the record.
namespace fields {
using namespace layout;
constexpr HeldField kName[] = {{kPieceText, kPieceTextLength}};
constexpr HeldField kIndividual[] = {{kSurname, kBirthPlace + 8 - kSurname},
                                     {kDeathDate, kDeathPlace + 8 - kDeathDate},
                                     {kFirstMarriage, kParentsMarriage + 2 - kFirstMarriage},
                                     {kFirstNote, 2}};
constexpr HeldField kMarriage[] = {
    {kHusband, kWife + 2 - kHusband},
    {kMarriageDate, kMarriagePlace + 8 - kMarriageDate},
    {kWifeNextMarriage, kHusbandNextMarriage + 2 - kWifeNextMarriage}};
static_assert(kSurname == 0 && kGiven == 2 && kTitle == 8 && kSex == 10 && kBirthDate == 11 &&
                  kBirthPlace == 15 && kDeathPlace == kDeathDate + 4 &&
                  kParentsMarriage == kFirstMarriage + 2,
              "the individual's fields lie in these runs");
static_assert(kWife == kHusband + 2 && kMarriagePlace == kMarriageDate + 4 &&
                  kHusbandNextMarriage == kWifeNextMarriage + 2,
              "the marriage's fields lie in these runs");
}  // namespace fields

HeldRecords heldRecords[] = {
    HeldRecords(heldForm<kNameRecordLength, fields::kName>()),
    HeldRecords(heldForm<kIndividualRecordLength, fields::kIndividual>()),
    HeldRecords(heldForm<kMarriageRecordLength, fields::kMarriage>()),
};
constexpr int kHeldKinds = 3;  // kNameFile, kIndividualFile and kMarriageFile

// The held records of a file of the table; nullptr for the notes and any other file.
HeldRecords* heldRecordsOf(const PafFile& file) {
  for (int kind = 0; kind < kHeldKinds; ++kind) {
    if (&file == &pafFiles[kind]) return &heldRecords[kind];
  }
  return nullptr;
}

// Complete records of one file, record n in the place n % places: a few notes (a
// note is seldom read on more than one chart).
constexpr uint32_t kKeptPlaces[kPafFileCount] = {0, 0, 0, 64, 0};
struct KeptRecords {
  uint32_t places = 0;
  std::unique_ptr<uint32_t[]> tags;        // n + 1 of the record in the place, 0 for none
  std::unique_ptr<unsigned char[]> bytes;  // filled place by place
};
KeptRecords keptRecords[kPafFileCount];

static_assert(kUtf8MarkOffset + sizeof kUtf8Mark <= kNameRecordLength,
              "the mark lies in record 0 of the name file");

// Record 0 as far as it is read: byte 0 (a blank), the count field, the mark.
struct Header {
  unsigned char bytes[kUtf8MarkOffset + sizeof kUtf8Mark] = {};
  size_t got = 0;
};

Header readHeader(const platform::PositionedFile& stream) {
  Header header;
  header.got = stream.readAt(header.bytes, sizeof header.bytes, 0);
  return header;
}

uint16_t headerCount(const Header& header) {
  size_t field = header.got > 0 ? std::min(header.got - 1, kCountFieldLength) : 0;
  return platform::decimalLow16(reinterpret_cast<const char*>(header.bytes) + 1, field);
}

// UTF-8 only when every byte of the mark is in its place.
TextForm headerTextForm(const Header& header) {
  bool marked = header.got == sizeof header.bytes &&
                std::memcmp(header.bytes + kUtf8MarkOffset, kUtf8Mark, sizeof kUtf8Mark) == 0;
  return marked ? TextForm::kUtf8 : TextForm::kCp437;
}

// The kept records of a file of the table; nullptr for any other file.
KeptRecords* keptRecordsOf(const PafFile& file) {
  for (int kind = 0; kind < kPafFileCount; ++kind) {
    if (&file != &pafFiles[kind]) continue;
    keptRecords[kind].places = kKeptPlaces[kind];
    return &keptRecords[kind];
  }
  return nullptr;
}

void forgetKeptRecords(KeptRecords& kept) {
  kept = KeptRecords();
}

void keepRecord(KeptRecords& kept, uint16_t n, const unsigned char* record, size_t length) {
  if (kept.tags == nullptr) {
    kept.tags = std::make_unique<uint32_t[]>(kept.places);
    kept.bytes.reset(new unsigned char[kept.places * length]);
  }
  uint32_t place = n % kept.places;
  kept.tags[place] = n + 1u;
  std::memcpy(&kept.bytes[place * length], record, length);
}

// Note chains are mostly stored in consecutive records: a note record is read with
// the ones after it (up to record 65535), which a chain then finds kept.
constexpr uint32_t kReadAheadRecords = 16;
uint32_t readAheadOf(const PafFile& file, const KeptRecords* kept, uint16_t n) {
  if (kept == nullptr || &file != &pafFiles[kNotesFile]) return 1;
  return std::min<uint32_t>(kReadAheadRecords, 65536u - n);
}

}  // namespace

void openPafFile(int kind) {
  PafFile* file = pafFileOfKind(kind);
  if (file == nullptr) return;
  file->rec_count = 0;
  file->textForm = TextForm::kCp437;
  forgetKeptRecords(*keptRecordsOf(*file));
  if (HeldRecords* held = heldRecordsOf(*file)) held->forget();
  if (!file->stream.open(file->fileName, platform::Access::kRead)) {
    std::fprintf(stderr, "Cannot open %s.\n", file->fileName);
    return;
  }
  Header header = readHeader(file->stream);
  file->rec_count = headerCount(header);
  if (kind == kNameFile) file->textForm = headerTextForm(header);
}

TextForm databaseTextForm() {
  return pafFiles[kNameFile].textForm;
}

PafFile* pafFileOfKind(int kind) {
  if (kind < 0 || kind >= kPafFileCount) return nullptr;
  return &pafFiles[kind];
}

void readPafRecord(PafFile& file, uint16_t n, unsigned char* buffer) {
  HeldRecords* held = heldRecordsOf(file);
  if (held != nullptr && held->read(file.stream, n, buffer)) return;
  KeptRecords* kept = keptRecordsOf(file);
  ++file.readsFromFile;
  size_t length = file.recordLength;
  uint32_t place = kept != nullptr && kept->places != 0 ? n % kept->places : 0;
  if (kept != nullptr && kept->tags != nullptr && kept->tags[place] == n + 1u) {
    std::memcpy(buffer, &kept->bytes[place * length], length);
    return;
  }
  std::memset(buffer, 0, length);
  // 32 bits: record 65535 of 256 bytes lies beyond 16 MB.
  uint32_t offset = static_cast<uint32_t>(n) * file.recordLength;
  uint32_t ahead = readAheadOf(file, kept, n);
  if (ahead > 1) {
    // The record and the ones after it in one read; those complete are kept.
    static unsigned char block[kReadAheadRecords * kNoteRecordLength];
    size_t got = file.stream.readAt(block, ahead * length, offset);
    std::memcpy(buffer, block, std::min(got, length));
    if (got == 0) std::printf("Error in read %u\n", static_cast<unsigned>(n));
    for (uint32_t i = 1; i < ahead && (i + 1) * length <= got; ++i) {
      keepRecord(*kept, static_cast<uint16_t>(n + i), block + i * length, length);
    }
    if (got >= length) keepRecord(*kept, n, buffer, length);
    return;
  }
  size_t got = file.stream.readAt(buffer, length, offset);
  if (got == 0) std::printf("Error in read %u\n", static_cast<unsigned>(n));
  if (got != length || kept == nullptr || kept->places == 0) return;
  keepRecord(*kept, n, buffer, length);
}

uint64_t recordsReadFromFiles() {
  uint64_t reads = 0;
  for (const PafFile& file : pafFiles) reads += file.readsFromFile;
  return reads;
}

size_t readRecordsQuietly(const PafFile& file, uint32_t first, uint32_t count,
                          unsigned char* buffer) {
  return file.stream.readAt(buffer, size_t{count} * file.recordLength,
                            int64_t{first} * file.recordLength);
}

void resetPafFiles() {
  for (PafFile& file : pafFiles) {
    file.stream.close();
    file.rec_count = 0;
    file.textForm = TextForm::kCp437;
    forgetKeptRecords(*keptRecordsOf(file));
    if (HeldRecords* held = heldRecordsOf(file)) held->forget();
  }
  rin_max = 0;
  setLivingPeople({});
}

}  // namespace paf
