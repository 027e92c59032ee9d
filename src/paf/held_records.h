// Records of one PAF file held in memory: of every record, only the bytes that the
// record readers take (the fields of paf_records.h's layout), read from the file a
// block of about 64 KB at a time, when the first record of the block is wanted.
// Record numbers are 16-bit, so a file holds at most 65,536 records however long it
// is, and what is held is bounded by that (41 bytes an individual: 2.6 MiB at most);
// only the blocks read are touched. A record that is not whole in its block (the
// file ends in it or before it, or the block could not be read whole) is left to
// the caller, which reads it from the file as before. The file must not change while
// its records are held (no run changes its database). For one thread.
//   HeldRecords held(heldForm<LENGTH, FIELDS>()) -> held.read(file, n, buffer) ...
//   -> held.forget()
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <span>
#include <utility>

#include "platform/files/positioned_file.h"

namespace paf {

// A field of a record: its offset and length on disk.
struct HeldField {
  uint8_t offset;
  uint8_t length;
};

// The held form of the records of a file: their length on disk, the fields held (in
// the order of the record), and the writing of a held record's fields back into
// their places, with zero bytes between them.
struct HeldForm {
  uint16_t recordLength;
  std::span<const HeldField> fields;
  void (*expand)(const unsigned char* held, unsigned char* record);
};

// The form of records of Length bytes with the fields of the array Fields (of
// static storage); its expand copies fields of known lengths.
template <uint16_t Length, const auto& Fields>
constexpr HeldForm heldForm() {
  auto expand = [](const unsigned char* held, unsigned char* record) {
    std::memset(record, 0, Length);
    [&]<size_t... I>(std::index_sequence<I...>) {
      ((std::memcpy(record + Fields[I].offset, held, Fields[I].length), held += Fields[I].length),
       ...);
    }
    (std::make_index_sequence<std::size(Fields)>());
  };
  return HeldForm{Length, Fields, expand};
}

class HeldRecords {
 public:
  explicit HeldRecords(const HeldForm& form);

  // Fills buffer (recordLength bytes) with record n: the held fields in their places,
  // zero bytes between them. False, and the buffer untouched, when record n is not
  // whole in the file.
  bool read(const platform::PositionedFile& file, uint16_t n, unsigned char* buffer);
  // Gives back what is held; the next read reads the file again.
  void forget();

 private:
  // Reads block b of the file and keeps the fields of its whole records.
  void readBlock(const platform::PositionedFile& file, uint32_t b);

  HeldForm form_;
  size_t heldLength_ = 0;                   // the bytes held of a record: its fields' lengths
  int blockShift_ = 0;                      // a block holds 2^blockShift_ records
  std::unique_ptr<int32_t[]> got_;          // per block: the bytes read, -1 before it is read
  std::unique_ptr<unsigned char[]> bytes_;  // record n's fields at n * heldLength_
};

}  // namespace paf
