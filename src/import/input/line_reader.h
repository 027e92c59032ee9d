// The lines of a byte source, one at a time, read through a buffer of a few MB: a
// line ends in LF, CR LF or CR, and lines are numbered from 1 as they come, empty
// ones included. A line longer than kLongestLine bytes is read through without
// being held: it comes back marked tooLong, with its number and only its first
// kLongLineHead bytes (enough to tell its level). A UTF-8
// byte-order mark before the first line is passed over.
//   LineReader reader(source);  RawLine line;  while (reader.next(line)) ...
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "import/input/byte_source.h"

namespace gedimport {

// GEDCOM 5.5.1 allows 255 characters a line and GEDCOM 7 sets no limit; a line of a
// MB is already far longer than any program writes.
constexpr size_t kLongestLine = 1 << 20;
// The first bytes of a line too long to be held that come back with it.
constexpr size_t kLongLineHead = 16;

struct RawLine {
  char* text = nullptr;  // without its line end; the reader's own, valid until next()
                         // (of a line too long, only its first bytes)
  size_t size = 0;
  uint64_t number = 0;
  bool tooLong = false;
};

class LineReader {
 public:
  explicit LineReader(ByteSource& source);
  // The next line; false at the end of the bytes (or when reading failed: see the
  // source's failure()).
  bool next(RawLine& line);
  // The lines returned so far.
  uint64_t lineCount() const { return number_; }

 private:
  size_t lineEnd(size_t from);
  size_t completeLineEnd();
  bool refill();
  void skipLongLine(RawLine& line);
  void passLineEnd(size_t end);
  void skipMark();

  ByteSource& source_;
  std::unique_ptr<char[]> buffer_;
  size_t begin_ = 0, end_ = 0;  // the bytes not yet returned: buffer_[begin_, end_)
  size_t nextCr_ = 0;           // the first CR of buffer_[.., crLimit_), or crLimit_
  size_t crLimit_ = 0;          // how far CRs were looked for
  bool atEnd_ = false;          // the source has no more bytes
  bool started_ = false;
  uint64_t number_ = 0;
  char head_[kLongLineHead];  // the first bytes of a line too long
};

}  // namespace gedimport
