// The grammar of a GEDCOM line, "level [@xref@] TAG [value]", and the rules that
// tie a line to those before it. A line that does not read so, or whose level lies
// deeper than one below the line before it, or that is too long to be held
// (line_reader.h), is malformed: it is skipped and counted, and the first of them
// are listed with their line numbers. Every line under a malformed line goes with
// it: each line deeper than its level, up to the next line of its level or above,
// is skipped too and counted with it, so that no line of a record or event that
// could not be read is ever given to the one before it. A line whose level cannot
// be read at all may have begun a record, so it stands for level 0 (the rest of
// the record goes with it). Empty lines are passed over. Tags are
// upper-cased and the at signs of values unescaped in place: "@@" stands for "@"
// anywhere in a value of a GEDCOM 5 file, only at the start of a value in a GEDCOM 7
// file (the header's GEDC.VERS 7.x, which rules from the record after the header).
//   LineParser parser;  GedcomLine line;  parser.parse(raw, line) == LineResult::kLine
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "import/input/line_reader.h"

namespace gedimport {

// The tags the importer reads, known by number (any other tag is kOther).
enum class TagId : uint8_t {
  kOther,
  kHead,
  kIndi,
  kFam,
  kNote,
  kSnote,
  kResn,
  kName,
  kTitl,
  kSex,
  kBirt,
  kChr,
  kDeat,
  kBuri,
  kCrem,
  kMarr,
  kGivn,
  kSurn,
  kSpfx,
  kNsfx,
  kNpfx,
  kDate,
  kPlac,
  kPhrase,
  kFams,
  kFamc,
  kHusb,
  kWife,
  kChil,
  kCont,
  kConc,
  kPedi,
  kFrel,
  kMrel,
};
// The number of an upper-case tag.
TagId tagIdOf(std::string_view tag);

struct GedcomLine {
  int level = 0;
  TagId id = TagId::kOther;  // the tag's number
  uint64_t number = 0;
  std::string_view xref;   // with its at signs, "@I1@"; empty when the line has none
  std::string_view tag;    // upper case
  std::string_view value;  // everything after the blank that follows the tag, unescaped
  bool escaped = false;    // the value began with an escaped at sign: text, never a pointer

  // True for a value that is a pointer to a record, "@X1@".
  bool isPointer() const;
  // True for GEDCOM 7's pointer to nothing, "@VOID@".
  bool isVoidPointer() const;
};

struct MalformedLine {
  uint64_t lineNumber;
  const char* reason;
  uint64_t linesUnder = 0;  // the lines under it skipped with it
};

// Malformed lines kept with their numbers; the rest are only counted.
constexpr size_t kKeptMalformedLines = 100;

struct MalformedLines {
  std::vector<MalformedLine> first;  // the first kKeptMalformedLines
  uint64_t count = 0;
  uint64_t linesUnder = 0;  // of all of them, the lines under them skipped with them
  // Keeps or counts the line; true when it was kept (in first).
  bool add(uint64_t lineNumber, const char* reason);
  // Adds those of a part of the file read after these, its line numbers lines on.
  void append(const MalformedLines& part, uint64_t lines);
};

// kUnder: a line under a malformed line, skipped with it. kPassedOver: a well-formed
// line deeper than the levels the reader wants (passOverFrom), of which only the
// level was read.
enum class LineResult { kLine, kEmpty, kMalformed, kUnder, kPassedOver };

class LineParser {
 public:
  LineParser() = default;
  // A parser for the lines after a header already read (that decided the version),
  // from a line of level 0 on.
  static LineParser afterHeader(bool version7);
  // Reads the line (its text is changed in place); malformed lines go to the list,
  // and the lines under them are counted with them.
  LineResult parse(const RawLine& raw, GedcomLine& line);
  // From here on, a line of the common shape ("2 DATE ...": a level of one digit, a
  // tag of four capitals) at this level or deeper is only checked against the level
  // rule and passed over (kPassedOver), its text left as it is; the lines and counts
  // found malformed stay those of a full reading. For a reader that wants only the
  // lines above that level (the survey wants levels 0 and 1). With tagsReadAbove (a
  // bit for each TagId, kOther standing for every tag the importer does not know),
  // such a line one level above is passed over too unless its tag is among them.
  static constexpr uint64_t kEveryTag = ~uint64_t{0};
  void passOverFrom(int level, uint64_t tagsReadAbove = kEveryTag) {
    passOverFrom_ = level;
    tagsReadAbove_ = tagsReadAbove;
    firstLevelPassed_ = tagsReadAbove == kEveryTag ? level : level - 1;
  }
  bool isVersion7() const { return version7_; }
  // True once the header has ended (the version is decided).
  bool headerRead() const { return header_ == Header::kRead; }
  const MalformedLines& malformed() const { return malformed_; }

 private:
  bool passesOver(const RawLine& raw) const;
  LineResult readLine(const RawLine& raw, GedcomLine& line);
  void watchHeader(const GedcomLine& line);
  LineResult malformed(uint64_t lineNumber, const char* reason, int level);

  MalformedLines malformed_;
  int depth_ = 0;          // the next line's level may be 0 to depth_
  int passOverFrom_ = 10;  // no line of one digit is passed over
  uint64_t tagsReadAbove_ = kEveryTag;
  int firstLevelPassed_ = 10;  // passOverFrom_, or the level above it when tags are read there
  // While the lines under a malformed line are skipped: its level (else -1), and
  // its place in malformed_.first (else kNotKept).
  static constexpr size_t kNotKept = static_cast<size_t>(-1);
  int skipUnder_ = -1;
  size_t skipping_ = kNotKept;
  bool version7_ = false;
  // The header's version, read while the first record lasts.
  enum class Header { kNone, kHead, kOther, kRead } header_ = Header::kNone;
  bool inGedc_ = false;
  bool versionSeen_ = false;
  bool versionIs7_ = false;
};

// The text without blanks and tabs at either end.
std::string_view trimmed(std::string_view text);
// Trimmed, in upper case (ASCII letters only): for keywords and enumerations.
std::string upperTrimmed(std::string_view text);

}  // namespace gedimport
