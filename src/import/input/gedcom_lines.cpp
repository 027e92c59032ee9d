// Reading GEDCOM lines: the line grammar, the level rule, the escapes of at signs
// and the version that decides them.
#include "import/input/gedcom_lines.h"

#include <algorithm>
#include <cstring>

#include "import/input/word_tables.h"

namespace gedimport {
namespace {

constexpr int kDeepestLevel = 99;
constexpr size_t kLongestTag = 255;
constexpr size_t kFarthestValue = 65535;  // from the tag or cross-reference

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

// What each byte is to the line grammar: a digit of the level, a character of a tag
// (letters, digits, "_"), and a lower-case letter, which the tag holds in upper case.
enum : uint8_t { kDigit = 1, kTagCharacter = 2, kLowerCase = 4 };

struct CharacterClasses {
  uint8_t of[256] = {};
  constexpr CharacterClasses() {
    for (int c = '0'; c <= '9'; ++c) of[c] = kDigit | kTagCharacter;
    for (int c = 'A'; c <= 'Z'; ++c) of[c] = kTagCharacter;
    for (int c = 'a'; c <= 'z'; ++c) of[c] = kTagCharacter | kLowerCase;
    of[static_cast<int>('_')] = kTagCharacter;
  }
};
constexpr CharacterClasses kClasses;

uint8_t classOf(char c) {
  return kClasses.of[static_cast<unsigned char>(c)];
}

// Where a line, its cross-reference, tag and value lie, as offsets into it.
struct LineParts {
  int level = 0;
  bool levelRead = false;           // the level is known, even if the rest of the line is not
  size_t xref = 0, xrefLength = 0;  // no cross-reference: xrefLength 0
  size_t tag = 0, tagLength = 0;
  size_t value = 0, valueLength = 0;
};

// Reads the cross-reference at line[i] (an at sign); the result is nullptr, or why
// the line is malformed.
const char* readXref(std::string_view line, size_t& i, LineParts& parts) {
  size_t close = line.find('@', i + 1);
  if (close == std::string_view::npos || close == i + 1) return "bad cross-reference";
  parts.xref = i;
  parts.xrefLength = close + 1 - i;
  if (line.substr(i, parts.xrefLength).find(' ') != std::string_view::npos) {
    return "bad cross-reference";
  }
  i = close + 1;
  if (i >= line.size() || line[i] != ' ') return "no tag after the cross-reference";
  while (i < line.size() && line[i] == ' ') ++i;
  return nullptr;
}

// The level number at line[i] on; the result is nullptr, or why the line is
// malformed. Digits beyond a level that is too high are read through uncounted.
const char* readLevel(std::string_view line, size_t& i, LineParts& parts) {
  size_t digits = 0;
  for (; i < line.size() && (classOf(line[i]) & kDigit); ++i, ++digits) {
    if (parts.level <= kDeepestLevel) parts.level = parts.level * 10 + (line[i] - '0');
  }
  if (digits == 0) return "no level number";
  parts.levelRead = true;
  if (parts.level > kDeepestLevel) return "level number too high";
  return nullptr;
}

// True when the four bytes are capitals A to Z. Each byte less 0x41 and 0x5A less
// each byte stay below 0x80 exactly when the byte lies in between (the lowest byte
// outside borrows into its own high bit; the bytes under it, inside, borrow
// nothing), and a byte above 0x7F has its high bit set already.
bool areFourCapitals(const char* text) {
  uint32_t word;
  std::memcpy(&word, text, 4);
  return (((word - 0x41414141u) | (0x5A5A5A5Au - word) | word) & 0x80808080u) == 0;
}

// The level and the blanks after it when they are not one digit and one blank.
[[gnu::noinline]] const char* readUncommonLevelPart(std::string_view line, size_t& i,
                                                    LineParts& parts) {
  while (i < line.size() && isBlank(line[i])) ++i;
  if (const char* reason = readLevel(line, i, parts)) return reason;
  if (i >= line.size() || line[i] != ' ') return "no tag after the level";
  while (i < line.size() && line[i] == ' ') ++i;
  return nullptr;
}

// The level and the blanks after it, from the start of the line to its tag (or
// cross-reference); the result is nullptr, or why the line is malformed.
inline const char* readLevelPart(std::string_view line, size_t& i, LineParts& parts) {
  // Most lines begin with a level of one digit and one blank: "2 DATE ...".
  if (line.size() >= 3 && (classOf(line[0]) & kDigit) && line[1] == ' ' && line[2] != ' ') {
    parts.level = line[0] - '0';
    parts.levelRead = true;
    i = 2;
    return nullptr;
  }
  return readUncommonLevelPart(line, i, parts);
}

// Where the tag that begins at line[i] ends, and whether it has a lower-case letter.
size_t tagEnd(std::string_view line, size_t i, bool& lowerCase) {
  lowerCase = false;
  // Most tags are four capitals ("DATE", "PLAC") before a blank or the line end.
  if (i + 4 <= line.size() && areFourCapitals(line.data() + i) &&
      (i + 4 == line.size() || line[i + 4] == ' ')) {
    return i + 4;
  }
  uint8_t seen = 0;
  for (uint8_t c; i < line.size() && ((c = classOf(line[i])) & kTagCharacter); ++i) seen |= c;
  lowerCase = (seen & kLowerCase) != 0;
  return i;
}

// Reads the line into parts, its tag put in upper case; the result is nullptr, or
// why the line is malformed. (The scan only reads the line: a write through a char
// pointer could change anything, so the compiler would reload every variable after
// each one.)
const char* readParts(char* text, size_t size, LineParts& parts) {
  std::string_view line(text, size);
  size_t i = 0;
  if (const char* reason = readLevelPart(line, i, parts)) return reason;
  if (i < size && line[i] == '@') {
    if (const char* reason = readXref(line, i, parts)) return reason;
  }
  bool lowerCase = false;
  size_t tag = i;
  i = tagEnd(line, tag, lowerCase);
  parts.tag = tag;
  parts.tagLength = i - tag;
  if (parts.tagLength == 0) return "no tag";
  parts.value = i;
  if (i < size) {
    if (line[i] != ' ') return "bad character in the tag";
    parts.value = i + 1;
    parts.valueLength = size - parts.value;
  }
  if (parts.tagLength > kLongestTag) return "tag too long";
  if (lowerCase) {
    for (char* c = text + tag; c < text + tag + parts.tagLength; ++c) *c = upperAscii(*c);
  }
  return nullptr;
}

// Unescapes the value in place; true when it began with an escaped at sign (so it is
// text, never a pointer). GEDCOM 7 escapes only a leading at sign.
bool unescapeValue(char* line, LineParts& parts, bool version7) {
  char* value = line + parts.value;
  bool escaped = parts.valueLength >= 2 && value[0] == '@' && value[1] == '@';
  if (version7) {
    if (escaped) {
      ++parts.value;
      --parts.valueLength;
    }
    return escaped;
  }
  char* end = value + parts.valueLength;
  // Nothing moves before the first "@@" (a pointer, "@I1@", has none).
  auto* at = static_cast<char*>(std::memchr(value, '@', parts.valueLength));
  while (at != nullptr && at + 1 < end && at[1] != '@') {
    at = static_cast<char*>(std::memchr(at + 1, '@', static_cast<size_t>(end - at - 1)));
  }
  if (at == nullptr || at + 1 >= end) return escaped;
  char* out = at;
  for (char* in = at; in < end; ++in) {
    *out++ = *in;
    if (*in == '@' && in + 1 < end && in[1] == '@') ++in;
  }
  parts.valueLength = static_cast<size_t>(out - value);
  return escaped;
}

constexpr uint32_t packed(const char (&tag)[5]) {
  return static_cast<uint32_t>(tag[0]) | static_cast<uint32_t>(tag[1]) << 8 |
         static_cast<uint32_t>(tag[2]) << 16 | static_cast<uint32_t>(tag[3]) << 24;
}

// The four-letter tags by a perfect hash: the multiplier sends each of them to a slot
// of its own among 64, so that a tag is told by one multiplication and one compare.
constexpr uint32_t kTagMultiplier = 0x75EE9DDFu;

constexpr uint32_t tagSlot(uint32_t tag) {
  return (tag * kTagMultiplier) >> 26;
}

struct NamedTag {
  char name[5];
  TagId id;
};
constexpr NamedTag kFourLetterNames[] = {
    {"HEAD", TagId::kHead}, {"INDI", TagId::kIndi}, {"NOTE", TagId::kNote}, {"RESN", TagId::kResn},
    {"NAME", TagId::kName}, {"TITL", TagId::kTitl}, {"BIRT", TagId::kBirt}, {"DEAT", TagId::kDeat},
    {"BURI", TagId::kBuri}, {"CREM", TagId::kCrem}, {"MARR", TagId::kMarr}, {"GIVN", TagId::kGivn},
    {"SURN", TagId::kSurn}, {"SPFX", TagId::kSpfx}, {"NSFX", TagId::kNsfx}, {"NPFX", TagId::kNpfx},
    {"DATE", TagId::kDate}, {"PLAC", TagId::kPlac}, {"FAMS", TagId::kFams}, {"FAMC", TagId::kFamc},
    {"HUSB", TagId::kHusb}, {"WIFE", TagId::kWife}, {"CHIL", TagId::kChil}, {"CONT", TagId::kCont},
    {"CONC", TagId::kConc}, {"PEDI", TagId::kPedi},
};

struct FourLetterTags {
  uint32_t words[64] = {};
  TagId ids[64] = {};
  constexpr FourLetterTags() {
    for (const NamedTag& tag : kFourLetterNames) {
      uint32_t slot = tagSlot(packed(tag.name));
      if (words[slot] != 0) throw "two tags in one slot: choose another multiplier";
      words[slot] = packed(tag.name);
      ids[slot] = tag.id;
    }
  }
};
constexpr FourLetterTags kFourLetterTags;

TagId fourLetterTag(uint32_t tag) {
  uint32_t slot = tagSlot(tag);
  return kFourLetterTags.words[slot] == tag ? kFourLetterTags.ids[slot] : TagId::kOther;
}

}  // namespace

TagId tagIdOf(std::string_view tag) {
  switch (tag.size()) {
    case 3:
      return tag == "FAM"   ? TagId::kFam
             : tag == "SEX" ? TagId::kSex
             : tag == "CHR" ? TagId::kChr
                            : TagId::kOther;
    case 4: {
      uint32_t word;
      std::memcpy(&word, tag.data(), 4);
      return fourLetterTag(word);
    }
    case 5:
      return tag == "SNOTE"   ? TagId::kSnote
             : tag == "_FREL" ? TagId::kFrel
             : tag == "_MREL" ? TagId::kMrel
                              : TagId::kOther;
    case 6: return tag == "PHRASE" ? TagId::kPhrase : TagId::kOther;
    default: return TagId::kOther;
  }
}

bool MalformedLines::add(uint64_t lineNumber, const char* reason) {
  ++count;
  if (first.size() >= kKeptMalformedLines) return false;
  first.push_back({lineNumber, reason});
  return true;
}

void MalformedLines::append(const MalformedLines& part, uint64_t lines) {
  for (const MalformedLine& malformed : part.first) {
    if (first.size() >= kKeptMalformedLines) break;
    first.push_back({lines + malformed.lineNumber, malformed.reason, malformed.linesUnder});
  }
  count += part.count;
  linesUnder += part.linesUnder;
}

LineParser LineParser::afterHeader(bool version7) {
  LineParser parser;
  parser.header_ = Header::kRead;
  parser.version7_ = version7;
  return parser;
}

// Counts the malformed line, whose level is level (-1 when it cannot be read: it may
// have begun a record), and skips the lines under it from here on.
LineResult LineParser::malformed(uint64_t lineNumber, const char* reason, int level) {
  bool kept = malformed_.add(lineNumber, reason);
  skipUnder_ = std::max(level, 0);
  skipping_ = kept ? malformed_.first.size() - 1 : kNotKept;
  return LineResult::kMalformed;
}

// A line that parse would read as well-formed without changing anything but the
// depth: its level of one digit (not too deep for the line before, and no malformed
// line being skipped) and a tag of four capitals (no cross-reference, nothing to
// upper-case, never the header's VERS while the header is read), at a level passed
// over or, one level above it, with a tag not read there.
[[gnu::always_inline]] inline bool LineParser::passesOver(const RawLine& raw) const {
  const char* text = raw.text;
  if (raw.tooLong || raw.size < 6 || header_ != Header::kRead || skipUnder_ >= 0) return false;
  int level = text[0] - '0';
  if (level < firstLevelPassed_ || level > 9 || level > depth_ || text[1] != ' ') return false;
  if (!areFourCapitals(text + 2) || (raw.size != 6 && text[6] != ' ')) return false;
  if (level >= passOverFrom_) return true;
  uint32_t word;
  std::memcpy(&word, text + 2, 4);
  return (tagsReadAbove_ & (uint64_t{1} << static_cast<int>(fourLetterTag(word)))) == 0;
}

// A line passed over costs only the test: the reading of the others, which keeps
// many more values at hand, is a function of its own.
LineResult LineParser::parse(const RawLine& raw, GedcomLine& line) {
  if (passesOver(raw)) {
    depth_ = raw.text[0] - '0' + 1;
    return LineResult::kPassedOver;
  }
  return readLine(raw, line);
}

[[gnu::noinline]] LineResult LineParser::readLine(const RawLine& raw, GedcomLine& line) {
  std::string_view text(raw.text, raw.size);
  if (text.empty() || (isBlank(text[0]) && trimmed(text).empty())) {
    if (!raw.tooLong) return LineResult::kEmpty;
  }
  LineParts parts;
  const char* reason = nullptr;
  if (raw.tooLong) {
    size_t i = 0;
    readLevelPart(text, i, parts);  // only its first bytes are held: only its level counts
    reason = "line too long";
  } else {
    reason = readParts(raw.text, raw.size, parts);
  }
  if (skipUnder_ >= 0) {
    if (parts.levelRead && parts.level > skipUnder_) {
      ++malformed_.linesUnder;
      if (skipping_ != kNotKept) ++malformed_.first[skipping_].linesUnder;
      return LineResult::kUnder;
    }
    if (parts.levelRead) skipUnder_ = -1;
  }
  if (reason == nullptr && parts.level > depth_) {
    reason = depth_ == 0 ? "no record of level 0 before it" : "level jumps too deep";
  }
  if (reason != nullptr) return malformed(raw.number, reason, parts.levelRead ? parts.level : -1);
  // The header is whole when the next record begins: its version rules the rest.
  if (parts.level == 0 && header_ != Header::kNone && header_ != Header::kRead) {
    version7_ = header_ == Header::kHead && versionSeen_ && versionIs7_;
    header_ = Header::kRead;
  }
  line.escaped = unescapeValue(raw.text, parts, version7_);
  if (parts.value - (parts.xrefLength ? parts.xref : parts.tag) > kFarthestValue) {
    return malformed(raw.number, "line too long before its value", parts.level);
  }
  depth_ = parts.level + 1;
  line.level = parts.level;
  line.number = raw.number;
  line.xref = std::string_view(raw.text + parts.xref, parts.xrefLength);
  line.tag = std::string_view(raw.text + parts.tag, parts.tagLength);
  line.value = std::string_view(raw.text + parts.value, parts.valueLength);
  if (line.tag.size() == 4) {
    uint32_t word;
    std::memcpy(&word, line.tag.data(), 4);
    line.id = fourLetterTag(word);
  } else {
    line.id = tagIdOf(line.tag);
  }
  if (header_ != Header::kRead) watchHeader(line);
  return LineResult::kLine;
}

// HEAD.GEDC.VERS: the first VERS of level 2 under a GEDC of level 1 of the first
// record, when that record is the header.
void LineParser::watchHeader(const GedcomLine& line) {
  if (header_ == Header::kNone) {
    header_ = line.tag == "HEAD" ? Header::kHead : Header::kOther;
  } else if (header_ != Header::kRead) {
    if (line.level == 1) inGedc_ = line.tag == "GEDC";
    if (inGedc_ && line.level == 2 && line.tag == "VERS" && !versionSeen_) {
      versionSeen_ = true;
      versionIs7_ = trimmed(line.value).substr(0, 2) == "7.";
    }
  }
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string upperTrimmed(std::string_view text) {
  std::string upper(trimmed(text));
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

}  // namespace gedimport
