// What a file's bytes show of their character set, gathered piece by piece as they
// are read, so that the choice can weigh the whole file without holding it: how many
// valid UTF-8 sequences and stray bytes above 0x7F it has, whether it holds the
// bytes 0x80 to 0x9F, for each byte above 0x7F, how often it stands beside an
// ASCII letter (in a word), and how many lines read better in Windows-1252 than in
// the sets a file may be read in value by value, or worse (value_letters.h). Pieces
// may end anywhere, inside a sequence too.
//   ByteEvidence e; e.add(piece); ...; e.finish(); e.utf8(); e.besideLetter(0xFC);
//   e.lines().betterInOther(LetterSet::kMacRoman);
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "import/charsets/utf8.h"
#include "import/charsets/value_letters.h"

namespace gedimport {

class ByteEvidence {
 public:
  void add(std::string_view piece);
  // After the last piece: the bytes held back at its end are counted.
  void finish();
  // Adds the evidence of the bytes that follow these (finished, both): exact when
  // these end in an ASCII byte that is no letter, such as a line end.
  void merge(const ByteEvidence& after);

  const Utf8Reading& utf8() const { return utf8_; }
  bool holdsControlCodes() const { return controlCodes_; }
  uint64_t besideLetter(unsigned char byte) const { return besideLetter_[byte & 0x7F]; }
  const LineLetters& lines() const { return lines_; }

 private:
  size_t readSequences(std::string_view bytes, size_t from, bool last);
  void countNeighbours(std::string_view piece);

  Utf8Reading utf8_;
  bool controlCodes_ = false;
  std::array<uint64_t, 128> besideLetter_{};
  LineLetters lines_;
  std::string cut_;         // a sequence begun at the end of the last piece
  char lastByte_ = 0;       // the last byte of the pieces so far
  bool started_ = false;    // a piece came before
  bool lastWaits_ = false;  // lastByte_ is above 0x7F and not counted yet
};

}  // namespace gedimport
