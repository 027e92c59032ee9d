// The bytes of ged2paf's input, read in pieces and from the start again as often as
// a pass over them asks: a regular file (anything else is refused, so a FIFO cannot
// block), or the gedcom.ged entry of a GEDZIP package, inflated as it is read
// (gedzip.h). Nothing here holds more than the piece it is asked for; nothing here
// knows what the bytes mean.
//   InputOpening in = openInput(path);  in.source->read(buffer, size);  (or StringSource)
//   in.source->rewind();  ... in.source->failure()
//   (a regular file also: in.source->sizeForReadsAt(), readAt(offset, buffer, size),
//   RangeSource part(*in.source, begin, end))
//   after each pass: in.source->changedSinceOpened()
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace gedimport {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Up to size bytes into buffer; 0 at the end, or after a failure (see failure()).
  virtual size_t read(char* buffer, size_t size) = 0;
  // Back to the first byte; false on a failure.
  virtual bool rewind() = 0;
  // The size of a source that can also be read at any place (a regular file), else 0.
  virtual uint64_t sizeForReadsAt() const { return 0; }
  // Up to size bytes from offset, read at once from any thread (failure() is left as
  // it is); -1 on a failure, 0 at the end.
  virtual long readAt(uint64_t /*offset*/, char* /*buffer*/, size_t /*size*/) const { return -1; }
  // Empty, or why reading failed ("Input/output error", a damaged archive, ...).
  const std::string& failure() const { return failure_; }
  // True when the file is no longer as it was when it was opened: its size, its
  // modification or change time (or, by its path, which file it is) differ, as when
  // it is rewritten while it is read. False for bytes in memory.
  virtual bool changedSinceOpened() const { return false; }

 protected:
  std::string failure_;
};

// Bytes held in memory (a small file made by a test, or made on the spot).
class StringSource : public ByteSource {
 public:
  explicit StringSource(std::string bytes) : bytes_(std::move(bytes)) {}
  size_t read(char* buffer, size_t size) override;
  bool rewind() override {
    at_ = 0;
    return true;
  }

 private:
  std::string bytes_;
  size_t at_ = 0;
};

// The bytes [begin, end) of a source that can be read at any place, read at their
// places (from any thread); a read that fails or ends before end fails the range.
class RangeSource : public ByteSource {
 public:
  RangeSource(const ByteSource& file, uint64_t begin, uint64_t end)
      : file_(file), at_(begin), end_(end) {}
  size_t read(char* buffer, size_t size) override;
  bool rewind() override { return false; }
  bool failed() const { return failed_; }

 private:
  const ByteSource& file_;
  uint64_t at_, end_;
  bool failed_ = false;
};

// The refusal of a file that changed while it was read.
constexpr const char* kChangedWhileRead = "it changed while it was read";

// What tells whether a file changed: its identity, size and times.
struct FileStamp {
  uint64_t device = 0, inode = 0, size = 0;
  int64_t modified = 0, changed = 0;  // in nanoseconds
  bool operator==(const FileStamp&) const = default;
};
// The stamp of an open descriptor, or of a path; nothing on a failure.
std::optional<FileStamp> stampOf(int descriptor);
std::optional<FileStamp> stampOf(const std::string& path);

struct InputOpening {
  std::unique_ptr<ByteSource> source;  // null when the input cannot be read
  std::string cannotRead;              // why it cannot be read at all (errno text)
  std::string refusal;                 // or why a package is refused
  bool package = false;                // a GEDZIP package: a failure to read it refuses it
};

// Opens the file; a zip archive (known by its first bytes) is opened as a GEDZIP
// package, its gedcom.ged the bytes read.
InputOpening openInput(const std::string& path);

}  // namespace gedimport
