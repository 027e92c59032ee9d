// PAF records held in memory, a block at a time (see held_records.h).
#include "paf/held_records.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace paf {
namespace {

// The most bytes a block read takes; a block is a power of two of records.
constexpr size_t kBlockBytes = 64 * 1024;
// Records 0 to 65535.
constexpr uint32_t kRecordNumbers = 65536;

// The block as read, before its fields are kept (one thread reads records).
unsigned char block[kBlockBytes];

}  // namespace

HeldRecords::HeldRecords(const HeldForm& form) : form_(form) {
  for (const HeldField& field : form_.fields) {
    assert(field.offset + field.length <= form_.recordLength);
    heldLength_ += field.length;
  }
  while ((size_t{2} << blockShift_) * form_.recordLength <= kBlockBytes) ++blockShift_;
}

void HeldRecords::forget() {
  got_.reset();
  bytes_.reset();
}

void HeldRecords::readBlock(const platform::PositionedFile& file, uint32_t b) {
  uint32_t first = b << blockShift_;
  uint32_t count = std::min(uint32_t{1} << blockShift_, kRecordNumbers - first);
  size_t length = form_.recordLength;
  size_t got = file.readAt(block, count * length, int64_t{first} * form_.recordLength);
  got_[b] = static_cast<int32_t>(got);
  if (bytes_ == nullptr) {
    // Untouched until filled: a block's pages are taken only as it is read.
    bytes_ = std::make_unique_for_overwrite<unsigned char[]>(kRecordNumbers * heldLength_);
  }
  size_t whole = got / length;
  for (size_t i = 0; i < whole; ++i) {
    const unsigned char* record = block + i * length;
    unsigned char* held = &bytes_[(first + i) * heldLength_];
    for (const HeldField& field : form_.fields) {
      std::memcpy(held, record + field.offset, field.length);
      held += field.length;
    }
  }
}

bool HeldRecords::read(const platform::PositionedFile& file, uint16_t n, unsigned char* buffer) {
  if (got_ == nullptr) {
    uint32_t blocks = kRecordNumbers >> blockShift_;
    got_ = std::make_unique<int32_t[]>(blocks);
    std::fill_n(got_.get(), blocks, -1);
  }
  uint32_t b = uint32_t{n} >> blockShift_;
  if (got_[b] < 0) readBlock(file, b);
  size_t end = ((n & ((size_t{1} << blockShift_) - 1)) + 1) * form_.recordLength;
  if (end > static_cast<size_t>(got_[b])) return false;
  form_.expand(&bytes_[size_t{n} * heldLength_], buffer);
  return true;
}

}  // namespace paf
