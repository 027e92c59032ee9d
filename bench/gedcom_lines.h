// The lines of a generated GEDCOM file, gathered in a buffer of 1 MB and written out
// as it fills, so that a file of any size is written quickly in little memory.
//   GedcomLines out(file); out.line(1, "NAME", value); out.pointer(1, "FAMS", 'F', 7);
//   out.record('I', 12, "INDI"); out.note(1, "NOTE", lines); out.finish(); out.bytes();
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

class GedcomLines {
 public:
  explicit GedcomLines(std::FILE* out) : out_(out) { buffer_.reserve(kFlushAt + 4096); }

  // "LEVEL TAG VALUE", or "LEVEL TAG" when the value is empty.
  void line(int level, std::string_view tag, std::string_view value = {});
  // "LEVEL TAG @KNUMBER@".
  void pointer(int level, std::string_view tag, char kind, uint64_t number);
  // "0 @KNUMBER@ TAG".
  void record(char kind, uint64_t number, std::string_view tag);
  // A text of several lines (UTF-8) as the value of "LEVEL TAG", each further line a
  // CONT at LEVEL + 1, lines longer than the exporters' 200 characters broken by
  // CONC inside a word and between whole characters. Lines may be empty.
  void text(int level, std::string_view tag, const std::vector<std::string>& lines);
  // Writes out what is gathered; false when a write failed (then or before).
  bool finish();
  uint64_t bytes() const { return written_ + buffer_.size(); }

 private:
  static constexpr size_t kFlushAt = 1 << 20;
  void number(uint64_t value);
  void ended();  // the line is complete: write out when the buffer is full

  std::FILE* out_;
  std::string buffer_;
  uint64_t written_ = 0;
  bool failed_ = false;
};

}  // namespace bench
