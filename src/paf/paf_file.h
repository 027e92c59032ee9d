// The five files of a PAF 2.x database: the fixed table of PafFiles, opening them
// with their header counts, and reading a record by its number. Read-only. The
// fields of the name pieces, individuals and marriages are held in memory, read a
// block of the file at a time (held_records.h); note records are read with
// positioned reads, the last complete ones kept. So a record read again costs no
// read (one that could not be read whole is read, and reported, every time). The highest valid RIN,
// rin_max, is the count of "indiv2.dat". The text form of the database (code page 437, or UTF-8
// where "name2.dat" carries the mark) is known once the name file is open.
//   openPafFile(0..4) -> rin_max = pafFileOfKind(kIndividualFile)->rec_count
//   -> databaseTextForm() -> readPafRecord(...) for every record the charts need
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/files/positioned_file.h"

namespace paf {

enum PafKind : int {
  kNameFile = 0,        // "name2.dat", 21-byte name and place pieces
  kIndividualFile = 1,  // "indiv2.dat", 92-byte individuals; record number = RIN
  kMarriageFile = 2,    // "marr2.dat", 28-byte marriages
  kNotesFile = 3,       // "notes2.dat", 256-byte note blocks
  kNameAddressFile = 4  // "namadd2.dat", 224-byte records, never read
};
constexpr int kPafFileCount = 5;

// The character set of the texts of a database: name and place pieces, notes.
enum class TextForm { kCp437, kUtf8 };

struct PafFile {
  const char* fileName;
  uint16_t recordLength;
  platform::PositionedFile stream;  // not open before opening or when opening failed
  uint16_t rec_count = 0;
  TextForm textForm = TextForm::kCp437;  // of the texts of the name file (see below)
  // Records read from the file, not from the held records or the kept ones: only
  // such a read can print "Error in read". Never reset, so that it only grows.
  uint64_t readsFromFile = 0;
};

// A database of UTF-8 texts says so in bytes of record 0 of "name2.dat" that PAF 2.x
// and the count never use: right after the count field, these ten bytes, which no
// text and no count can be. Any other bytes there, or a shorter record 0, leave the
// database code page 437.
constexpr size_t kUtf8MarkOffset = 11;
constexpr unsigned char kUtf8Mark[10] = {0x1A, 0xFE, 'U', 'T', 'F', '-', '8', 0xFE, 0x1A, 0xFF};

// The highest valid RIN; 0 until the run driver sets it.
extern uint16_t rin_max;

// Opens one file for binary reading and reads its header count (and, for the name
// file, the mark of the text form). A file that cannot be opened gives
// "Cannot open %s.\n" on the error stream; the run goes on.
void openPafFile(int kind);
// The text form of the open database, kept with the name file of the table: code
// page 437 until "name2.dat" is opened with the mark, and after resetPafFiles.
TextForm databaseTextForm();
// The file of kind 0 to 4, or nullptr for any other value.
PafFile* pafFileOfKind(int kind);
// Reads record n into buffer (recordLength bytes), which is all zero first. Of a
// name piece, an individual or a marriage that is whole in its file, the buffer gets
// the bytes of the fields the record readers take (paf_records.h); the bytes between
// them stay zero. A record of which not one byte can be read gives
// "Error in read %u\n" on standard output.
void readPafRecord(PafFile& file, uint16_t n, unsigned char* buffer);

// The records read from the files so far (readsFromFile of every file); while it
// stays the same, every record read came from memory and printed nothing.
uint64_t recordsReadFromFiles();

// Reads count records from record first on into buffer (count * recordLength
// bytes), straight from the file: no message, nothing kept. The bytes read, which is
// less where the file ends (0 for a file that is not open).
size_t readRecordsQuietly(const PafFile& file, uint32_t first, uint32_t count,
                          unsigned char* buffer);

// Closes the files and forgets counts, kept records, rin_max, the text form and the
// living people marked for the record readers, for a new run in this process.
void resetPafFiles();

}  // namespace paf
