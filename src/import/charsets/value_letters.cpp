// The letters of each byte in the four sets, packed for one look-up a byte, and the
// rule of value_letters.h over a value and over the lines of a whole file.
#include "import/charsets/value_letters.h"

#include <cstring>
#include <optional>

#include "import/charsets/text_decoders.h"
#include "import/charsets/utf8.h"

namespace gedimport {
namespace {

// What a character is to the rule: no letter, a small letter or a capital.
enum LetterCase : uint8_t { kNoLetter = 0, kSmall = 1, kCapital = 2 };

// The case of a Latin letter (ASCII, Latin-1 and Latin Extended-A, and "ƒ"); the
// ordinal signs count as no letter.
LetterCase caseOf(char32_t code) {
  if (code >= 'a' && code <= 'z') return kSmall;
  if (code >= 'A' && code <= 'Z') return kCapital;
  if (code >= 0xC0 && code <= 0xDE) return code == 0xD7 ? kNoLetter : kCapital;
  if (code >= 0xDF && code <= 0xFF) return code == 0xF7 ? kNoLetter : kSmall;
  if (code == 0x192) return kSmall;
  if (code < 0x100 || code > 0x17F) return kNoLetter;
  // Latin Extended-A pairs a capital with its small letter, the capital first,
  // except where a letter without a pair moves the pairs on by one.
  if (code == 0x138 || code == 0x149 || code == 0x17F) return kSmall;
  if (code == 0x178) return kCapital;
  bool odd = (code & 1) != 0;
  bool capitalOdd = (code >= 0x139 && code <= 0x148) || (code >= 0x179 && code <= 0x17E);
  return odd == capitalOdd ? kCapital : kSmall;
}

constexpr const char* kIconvNames[kLetterSets] = {"MACINTOSH", "IBM437", "IBM850", "WINDOWS-1252"};

// For each byte, its case in each set, two bits a set (set s at bits 2s and 2s + 1).
struct PackedCases {
  std::array<uint8_t, 256> of{};
  PackedCases() {
    for (size_t set = 0; set < kLetterSets; ++set) {
      std::optional<ByteTable> table = ByteTable::make(kIconvNames[set]);
      for (int byte = 0; byte < 256; ++byte) {
        char32_t code = byte < 0x80 ? static_cast<char32_t>(byte)
                        : table     ? table->at(static_cast<unsigned char>(byte))
                                    : kReplacement;
        of[byte] |= static_cast<uint8_t>(caseOf(code) << (2 * set));
      }
    }
    of[0] = 0;  // no byte beside it
  }
};

const PackedCases& packedCases() {
  static const PackedCases cases;
  return cases;
}

LetterCase caseIn(uint8_t packed, size_t set) {
  return static_cast<LetterCase>((packed >> (2 * set)) & 3);
}

// Whether a letter of this case fits the letters beside it (value_letters.h).
bool fits(LetterCase letter, LetterCase before, LetterCase after) {
  if (letter == kSmall) return before == kSmall || after == kSmall;
  return letter == kCapital && before == kNoLetter && after == kSmall;
}

bool hasLineEnd(std::string_view bytes, size_t from, size_t to) {
  if (from >= to) return false;
  return std::memchr(bytes.data() + from, '\n', to - from) != nullptr ||
         std::memchr(bytes.data() + from, '\r', to - from) != nullptr;
}

// The sets a byte beside these counts for, as a bit for each: none unless an ASCII
// letter stands beside it.
unsigned countingSets(unsigned char byte, unsigned char before, unsigned char after) {
  auto isAsciiLetter = [](unsigned char c) { return ((c | 0x20) >= 'a' && (c | 0x20) <= 'z'); };
  if (!isAsciiLetter(before) && !isAsciiLetter(after)) return 0;  // in no word
  const PackedCases& cases = packedCases();
  uint8_t letter = cases.of[byte], left = cases.of[before], right = cases.of[after];
  if (letter == 0) return 0;
  unsigned sets = 0;
  for (size_t set = 0; set < kLetterSets; ++set) {
    if (fits(caseIn(letter, set), caseIn(left, set), caseIn(right, set))) sets |= 1u << set;
  }
  return sets;
}

}  // namespace

uint32_t letterScore(LetterSet set, std::string_view value) {
  uint32_t score = 0;
  auto bit = 1u << static_cast<size_t>(set);
  for (size_t i = nextHighByte(value, 0); i < value.size(); i = nextHighByte(value, i + 1)) {
    auto before = static_cast<unsigned char>(i > 0 ? value[i - 1] : 0);
    auto after = static_cast<unsigned char>(i + 1 < value.size() ? value[i + 1] : 0);
    if (countingSets(static_cast<unsigned char>(value[i]), before, after) & bit) ++score;
  }
  return score;
}

bool readsBetterIn(LetterSet other, LetterSet main, std::string_view value) {
  return letterScore(other, value) > letterScore(main, value);
}

void LineLetters::score(unsigned char byte, unsigned char before, unsigned char after) {
  unsigned sets = countingSets(byte, before, after);
  if (sets == 0) return;
  for (size_t set = 0; set < kLetterSets; ++set) scores_[set] += (sets >> set) & 1;
  scored_ = true;
}

void LineLetters::endLine() {
  uint32_t other = scores_[index(LetterSet::kWindows1252)];
  for (size_t set = 0; set + 1 < kLetterSets; ++set) {
    if (other > scores_[set]) ++betterInOther_[set];
    if (scores_[set] > other) ++betterInSet_[set];
  }
  scores_ = {};
  scored_ = false;
}

// Each byte above 0x7F is counted once the byte after it is known; a line is
// counted at its line end (looked for only where a byte of it counted).
void LineLetters::add(std::string_view piece) {
  if (piece.empty()) return;
  auto byteAt = [&piece](size_t i) { return static_cast<unsigned char>(piece[i]); };
  if (lastWaits_) score(last_, beforeLast_, byteAt(0));
  lastWaits_ = false;
  size_t from = 0;  // where the line's end is looked for next
  for (size_t i = nextHighByte(piece, 0); i < piece.size(); i = nextHighByte(piece, i + 1)) {
    if (scored_ && hasLineEnd(piece, from, i)) endLine();
    unsigned char before = i > 0 ? byteAt(i - 1) : last_;
    from = i + 1;
    if (i + 1 == piece.size()) {
      lastWaits_ = true;
      beforeLast_ = before;
    } else {
      score(byteAt(i), before, byteAt(i + 1));
    }
  }
  if (scored_ && hasLineEnd(piece, from, piece.size())) endLine();
  last_ = byteAt(piece.size() - 1);
}

void LineLetters::finish() {
  if (lastWaits_) score(last_, beforeLast_, 0);
  lastWaits_ = false;
  if (scored_) endLine();
}

void LineLetters::merge(const LineLetters& after) {
  for (size_t set = 0; set + 1 < kLetterSets; ++set) {
    betterInOther_[set] += after.betterInOther_[set];
    betterInSet_[set] += after.betterInSet_[set];
  }
}

}  // namespace gedimport
