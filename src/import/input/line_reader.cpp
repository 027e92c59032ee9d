// Splitting a byte source into lines through one buffer that is refilled as the
// lines are taken out of it.
#include "import/input/line_reader.h"

#include <algorithm>
#include <cstring>

namespace gedimport {
namespace {

// Room for a whole line of the longest length and reads beside it; a read of 256 KB
// at a time touches little more of the buffer than that while the lines are short
// (parts of a file are read on threads, each through a buffer of its own).
constexpr size_t kBufferSize = 4 * kLongestLine;
constexpr size_t kReadSize = 256 << 10;

}  // namespace

LineReader::LineReader(ByteSource& source)
    : source_(source), buffer_(std::make_unique_for_overwrite<char[]>(kBufferSize)) {}

// Moves what is left to the front and reads more; false when nothing more came.
bool LineReader::refill() {
  if (atEnd_) return false;
  if (begin_ > 0) {
    std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
    nextCr_ = nextCr_ > begin_ ? nextCr_ - begin_ : 0;
    crLimit_ = crLimit_ > begin_ ? crLimit_ - begin_ : 0;
    end_ -= begin_;
    begin_ = 0;
  }
  size_t got = source_.read(buffer_.get() + end_, std::min(kReadSize, kBufferSize - end_));
  if (got == 0) atEnd_ = true;
  end_ += got;
  return got > 0;
}

// Where the line that begins at from ends (its CR or LF), or end_ when the buffer
// holds no line end after from.
size_t LineReader::lineEnd(size_t from) {
  if (nextCr_ < from || (nextCr_ == crLimit_ && crLimit_ < end_)) {
    const void* cr = std::memchr(buffer_.get() + from, '\r', end_ - from);
    nextCr_ =
        cr == nullptr ? end_ : static_cast<size_t>(static_cast<const char*>(cr) - buffer_.get());
    crLimit_ = end_;
  }
  const void* lf = std::memchr(buffer_.get() + from, '\n', nextCr_ - from);
  return lf == nullptr ? nextCr_
                       : static_cast<size_t>(static_cast<const char*>(lf) - buffer_.get());
}

// The end of the line at begin_ once the buffer holds it whole, with the byte after
// a CR (an LF there belongs to the line end); end_ at the end of the bytes; or a
// place more than kLongestLine bytes on.
size_t LineReader::completeLineEnd() {
  while (true) {
    size_t end = lineEnd(begin_);
    bool whole = end < end_ && (buffer_[end] == '\n' || end + 1 < end_);
    if (whole || end - begin_ > kLongestLine) return end;
    if (!refill()) return lineEnd(begin_);  // the bytes have moved
  }
}

void LineReader::skipMark() {
  started_ = true;
  while (end_ - begin_ < 3 && refill()) {
  }
  if (end_ - begin_ >= 3 && std::memcmp(buffer_.get() + begin_, "\xEF\xBB\xBF", 3) == 0) {
    begin_ += 3;
  }
}

// Reads through the rest of a line that does not fit, to its line end; its first
// bytes are kept.
void LineReader::skipLongLine(RawLine& line) {
  line.size = std::min(kLongLineHead, end_ - begin_);
  std::memcpy(head_, buffer_.get() + begin_, line.size);
  line.text = head_;
  while (true) {
    size_t end = lineEnd(begin_);
    if (end < end_) {
      begin_ = end;
      if (buffer_[end] == '\r' && end + 1 == end_) refill();  // an LF may follow
      passLineEnd(begin_);
      return;
    }
    begin_ = end_;  // the bytes read so far are given up
    if (!refill()) return;
  }
}

// Moves past a line that ends at end: its CR, LF or CR LF.
void LineReader::passLineEnd(size_t end) {
  begin_ = end;
  if (begin_ >= end_) return;
  if (buffer_[begin_++] == '\r' && begin_ < end_ && buffer_[begin_] == '\n') ++begin_;
}

bool LineReader::next(RawLine& line) {
  if (!started_) skipMark();
  if (begin_ >= end_ && !refill()) return false;
  size_t end = lineEnd(begin_);
  // Most lines end in an LF that the buffer holds already: taken at once.
  bool common = end < end_ && buffer_[end] == '\n' && end - begin_ <= kLongestLine;
  if (!common) end = completeLineEnd();
  line.number = ++number_;
  line.tooLong = end - begin_ > kLongestLine;
  if (line.tooLong) {
    skipLongLine(line);
    return true;
  }
  line.text = buffer_.get() + begin_;
  line.size = end - begin_;
  passLineEnd(end);
  return true;
}

}  // namespace gedimport
