// Buffered GEDCOM lines for the benchmark generator (see gedcom_lines.h).
#include "gedcom_lines.h"

#include <charconv>

namespace bench {
namespace {

// Exporters break note lines with CONC at about this many characters.
constexpr size_t kConcAt = 200;

}  // namespace

void GedcomLines::number(uint64_t value) {
  // The largest 64-bit number has 20 digits, so the conversion always fits. to_chars writes no
  // closing zero, hence the append by range.
  char digits[24];
  char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  buffer_.append(digits, end);
}

void GedcomLines::ended() {
  buffer_ += '\n';
  // Tested only after a whole line, so the buffer may pass kFlushAt by one line. A short write is
  // remembered in failed_, which is never reset, and finish reports it.
  if (buffer_.size() >= kFlushAt) {
    if (std::fwrite(buffer_.data(), 1, buffer_.size(), out_) != buffer_.size()) failed_ = true;
    written_ += buffer_.size();
    buffer_.clear();
  }
}

void GedcomLines::line(int level, std::string_view tag, std::string_view value) {
  number(static_cast<uint64_t>(level));
  buffer_ += ' ';
  buffer_ += tag;
  if (!value.empty()) {
    buffer_ += ' ';
    buffer_ += value;
  }
  ended();
}

// Kind and number must match those given to record: "@S7@" here leads to the line "0 @S7@ SOUR".
void GedcomLines::pointer(int level, std::string_view tag, char kind, uint64_t number_) {
  number(static_cast<uint64_t>(level));
  buffer_ += ' ';
  buffer_ += tag;
  buffer_ += " @";
  buffer_ += kind;
  number(number_);
  buffer_ += '@';
  ended();
}

void GedcomLines::record(char kind, uint64_t number_, std::string_view tag) {
  buffer_ += "0 @";
  buffer_ += kind;
  number(number_);
  buffer_ += "@ ";
  buffer_ += tag;
  ended();
}

void GedcomLines::text(int level, std::string_view tag, const std::vector<std::string>& lines) {
  std::string_view lineTag = tag;
  int lineLevel = level;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string_view text = lines[i];
    if (i > 0) lineTag = "CONT", lineLevel = level + 1;
    while (text.size() > kConcAt) {
      // Break inside a word (as GEDCOM asks) and between whole UTF-8 characters.
      size_t cut = kConcAt;
      // Moves right past spaces and the continuation bytes of a UTF-8 character. With a lone space
      // at byte 200 the cut goes to 202, one letter after it.
      while (cut < text.size() &&
             (text[cut] == ' ' || text[cut - 1] == ' ' || (text[cut] & 0xC0) == 0x80)) {
        ++cut;
      }
      // No place to break was found, so the rest stays on one line.
      if (cut == text.size()) break;
      line(lineLevel, lineTag, text.substr(0, cut));
      text.remove_prefix(cut);
      lineTag = "CONC", lineLevel = level + 1;
    }
    line(lineLevel, lineTag, text);
  }
}

bool GedcomLines::finish() {
  if (!buffer_.empty()) {
    if (std::fwrite(buffer_.data(), 1, buffer_.size(), out_) != buffer_.size()) failed_ = true;
    written_ += buffer_.size();
    buffer_.clear();
  }
  // The flush brings out errors still held back by stdio. The file is left open for its owner to
  // close.
  return !failed_ && std::fflush(out_) == 0;
}

}  // namespace bench
