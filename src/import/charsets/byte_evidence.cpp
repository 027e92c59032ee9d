// Counting the evidence of the bytes: UTF-8 sequences carried over the ends of the
// pieces, and the neighbours of every byte above 0x7F.
#include "import/charsets/byte_evidence.h"

#include <cstring>

namespace gedimport {
namespace {

bool isAsciiLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The bytes a sequence with this lead byte takes after it (0 for no lead byte).
size_t followers(unsigned char lead) {
  return lead >= 0xF5 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : 0;
}

}  // namespace

// Counts the sequences and stray bytes from from on; unless this is the last of the
// bytes, stops at a sequence that may go on past their end and returns where.
size_t ByteEvidence::readSequences(std::string_view bytes, size_t from, bool last) {
  size_t i = nextHighByte(bytes, from);
  while (i < bytes.size()) {
    if (!last && i + followers(static_cast<unsigned char>(bytes[i])) >= bytes.size()) return i;
    countUtf8At(bytes, i, utf8_);
    i = nextHighByte(bytes, i);
  }
  return i;
}

// Every byte above 0x7F with the bytes beside it; the last byte of the piece waits
// for the first of the next (lastByte_) and is counted then.
void ByteEvidence::countNeighbours(std::string_view piece) {
  if (lastWaits_ && isAsciiLetter(piece[0])) ++besideLetter_[lastByte_ & 0x7F];
  lastWaits_ = false;
  for (size_t i = nextHighByte(piece, 0); i < piece.size(); i = nextHighByte(piece, i + 1)) {
    unsigned char byte = static_cast<unsigned char>(piece[i]);
    controlCodes_ = controlCodes_ || byte < 0xA0;
    char before = i > 0 ? piece[i - 1] : started_ ? lastByte_ : 0;
    bool letterBefore = isAsciiLetter(before);
    bool letterAfter = i + 1 < piece.size() && isAsciiLetter(piece[i + 1]);
    if (letterBefore || letterAfter) {
      ++besideLetter_[byte & 0x7F];
    } else if (i + 1 == piece.size()) {
      lastWaits_ = true;  // its right neighbour comes with the next piece
    }
  }
}

void ByteEvidence::add(std::string_view piece) {
  if (piece.empty()) return;
  lines_.add(piece);
  size_t from = 0;
  if (!cut_.empty()) {
    std::string joined = cut_ + std::string(piece.substr(0, 3));
    size_t stop = readSequences(joined, 0, false);
    if (stop < cut_.size()) {  // still cut: the piece was shorter than the sequence
      cut_ = joined.substr(stop);
      countNeighbours(piece);
      lastByte_ = piece.back();
      started_ = true;
      return;
    }
    from = stop - cut_.size();
    cut_.clear();
  }
  size_t stop = readSequences(piece, from, false);
  cut_.assign(piece.substr(stop));
  countNeighbours(piece);
  lastByte_ = piece.back();
  started_ = true;
}

void ByteEvidence::merge(const ByteEvidence& after) {
  utf8_.sequences += after.utf8_.sequences;
  utf8_.strayBytes += after.utf8_.strayBytes;
  controlCodes_ = controlCodes_ || after.controlCodes_;
  for (size_t i = 0; i < besideLetter_.size(); ++i) besideLetter_[i] += after.besideLetter_[i];
  lines_.merge(after.lines_);
}

void ByteEvidence::finish() {
  readSequences(cut_, 0, true);
  cut_.clear();
  lines_.finish();
}

}  // namespace gedimport
