// Which of two single-byte sets the bytes of one value read in, told by its letters:
// the rule that lets a file declared in one set hold values written in another (a
// MacRoman file whose letters are mostly Latin-1 ones, "J\xE4ger" among "M\x9Fller").
//
// The rule. Each byte above 0x7F of the value that stands beside an ASCII letter (in
// a word) is read in both sets with the bytes beside it (read in the same set); it
// counts for a set when it reads there as a Latin letter whose case fits its
// neighbours:
//   - a small letter when the letter before it or after it is a small one
//     ("J\xE4ger": "ä" after J, before g), and
//   - a capital when it begins a word and a small letter follows ("\xD6sterreich").
// (Other capitals, and the ordinal signs "ª" and "º", count for neither set.) The
// value reads in the set for which more of its bytes count; on equal counts (also
// when none counts) in the file's main set. So "Floren\xE7o" is Latin-1's "Florenço"
// (MacRoman would give a capital "Á" inside a word) and "M\x9Fller" MacRoman's
// "Müller" (0x9F is a control code in Latin-1, "Ÿ" in Windows-1252), while
// punctuation such as MacRoman's quotes and dashes ("“Hans”", "Smith–Jones", which
// Windows-1252 reads as capitals inside or before a capital) never moves a value.
//
// LineLetters counts, as the bytes of a whole file go by in pieces, the lines that
// read better in Windows-1252 than in each set a file may be read in value by value
// (MacRoman, code page 437, code page 850), and those that read worse: the survey's
// evidence for the choice of the sets and for its warning (charset.h). The decoder
// applies the same rule to each value (text_decoders.h).
//   LetterSet set = LetterSet::kMacRoman;  letterScore(set, value);
//   LineLetters lines; lines.add(piece); ...; lines.finish(); lines.betterInOther(set);
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace gedimport {

// The sets the rule compares; kWindows1252 is the other set of each of the first three.
enum class LetterSet { kMacRoman, kCp437, kCp850, kWindows1252 };
constexpr size_t kLetterSets = 4;

// The bytes of the value that count for the set (see above).
uint32_t letterScore(LetterSet set, std::string_view value);

// True when the value reads in other rather than in main.
bool readsBetterIn(LetterSet other, LetterSet main, std::string_view value);

class LineLetters {
 public:
  void add(std::string_view piece);
  // After the last piece: the last line is counted.
  void finish();
  // Adds the counts of the lines that follow these (both finished).
  void merge(const LineLetters& after);
  // The lines that read better in Windows-1252 than in the set, and worse.
  uint64_t betterInOther(LetterSet set) const { return betterInOther_[index(set)]; }
  uint64_t betterInSet(LetterSet set) const { return betterInSet_[index(set)]; }

 private:
  static size_t index(LetterSet set) { return static_cast<size_t>(set); }
  void score(unsigned char byte, unsigned char before, unsigned char after);
  void endLine();

  std::array<uint64_t, kLetterSets - 1> betterInOther_{}, betterInSet_{};
  std::array<uint32_t, kLetterSets> scores_{};  // of the line being read
  bool scored_ = false;                         // a byte of the line counted for a set
  unsigned char last_ = 0;                      // the last byte of the pieces so far
  bool lastWaits_ = false;  // last_ is above 0x7F, to be counted with the next byte
  unsigned char beforeLast_ = 0;
};

}  // namespace gedimport
