// Decoding a file's bytes into UTF-8: the UTF-8 repair, UTF-16 as a stream, ANSEL,
// the single-byte tables made with iconv, and any other set of iconv's as a stream.
#include "import/charsets/text_decoders.h"

#include <iconv.h>  // glibc's character-set conversion: the code page tables

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "import/charsets/ansel.h"
#include "import/charsets/utf8.h"
#include "platform/text/cp437.h"

namespace gedimport {
namespace {

size_t utf8Bytes(char32_t code) {
  return code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
}

// Runs the decoder twice, first only counting the UTF-8 bytes of its characters, so
// that the text is allocated once and exactly.
template <class Decoder>
std::string decodeExactly(Decoder decode) {
  size_t length = 0;
  decode([&length](char32_t code) { length += utf8Bytes(code); });
  std::string out;
  out.reserve(length);
  decode([&out](char32_t code) { platform::appendUtf8(out, code); });
  return out;
}

// The character of one byte through an open conversion to UTF-8, or U+FFFD.
char32_t convertByte(iconv_t converter, unsigned char byte) {
  char in[1] = {static_cast<char>(byte)};
  char out[8] = {};
  char* from = in;
  char* to = out;
  size_t inLeft = 1, outLeft = sizeof out;
  iconv(converter, nullptr, nullptr, nullptr, nullptr);  // a fresh state for each byte
  if (iconv(converter, &from, &inLeft, &to, &outLeft) == static_cast<size_t>(-1) || inLeft != 0) {
    return kReplacement;
  }
  std::string_view utf8(out, sizeof out - outLeft);
  size_t length = 0;
  char32_t code = utf8.empty() ? kReplacement : decodeUtf8At(utf8, 0, length);
  return length == utf8.size() ? code : kReplacement;
}

// The bytes of one code unit of a set iconv knows: what one more ASCII character adds
// to the text written in it (2 in UTF-16, 4 in UTF-32, 1 in a set that writes ASCII
// in one byte); 1 when that cannot be told.
size_t codeUnitOf(const std::string& iconvName) {
  iconv_t converter = iconv_open(iconvName.c_str(), "UTF-8");
  if (converter == reinterpret_cast<iconv_t>(-1)) return 1;
  auto written = [converter](std::string text) -> size_t {
    char out[32];
    char* from = text.data();
    char* to = out;
    size_t inLeft = text.size(), outLeft = sizeof out;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    if (iconv(converter, &from, &inLeft, &to, &outLeft) == static_cast<size_t>(-1)) return 0;
    iconv(converter, nullptr, nullptr, &to, &outLeft);  // a closing shift, if any
    return sizeof out - outLeft;
  };
  size_t one = written("0"), two = written("00");
  iconv_close(converter);
  return one > 0 && two > one && two - one <= 4 ? two - one : 1;
}

}  // namespace

std::string repairedUtf8(std::string bytes) {
  if (readUtf8(bytes).strayBytes == 0) return bytes;
  return decodeExactly([&bytes](auto emit) {
    for (size_t i = 0; i < bytes.size();) {
      size_t length = 0;
      emit(decodeUtf8At(bytes, i, length));
      i += length == 0 ? 1 : length;
    }
  });
}

std::string decodeAnsel(std::string_view bytes) {
  return decodeExactly([&](auto emit) {
    size_t marksFrom = 0, marks = 0;  // the waiting marks: bytes[marksFrom, +marks)
    auto emitMarks = [&](bool asReplacement) {
      for (size_t k = 0; k < marks; ++k) {
        emit(asReplacement ? kReplacement
                           : anselToUnicode(static_cast<unsigned char>(bytes[marksFrom + k])));
      }
      marks = 0;
    };
    for (size_t i = 0; i < bytes.size(); ++i) {
      unsigned char byte = static_cast<unsigned char>(bytes[i]);
      if (isAnselCombining(byte)) {
        if (marks == 0) marksFrom = i;
        ++marks;
        continue;
      }
      if (byte == '\r' || byte == '\n') {
        emitMarks(true);
        emit(byte);
      } else {
        emit(anselToUnicode(byte));
        emitMarks(false);
      }
    }
    emitMarks(true);
  });
}

std::optional<ByteTable> ByteTable::make(const char* iconvName) {
  iconv_t converter = iconv_open("UTF-8", iconvName);
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  ByteTable table;
  for (int byte = 0; byte < 256; ++byte) {
    char32_t code = byte < 0x80 ? static_cast<char32_t>(byte)
                                : convertByte(converter, static_cast<unsigned char>(byte));
    table.codes_[byte] = code;
    platform::appendUtf8(table.utf8_[byte], code);
  }
  iconv_close(converter);
  return table;
}

std::string ByteTable::decode(std::string_view bytes) const {
  size_t length = 0;
  for (char c : bytes) length += utf8_[static_cast<unsigned char>(c)].size();
  std::string out;
  out.reserve(length);
  for (char c : bytes) {
    unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      out.push_back(c);
    } else {
      out += utf8_[byte];
    }
  }
  return out;
}

IconvReading iconvReadingOf(const char* iconvName) {
  iconv_t converter = iconv_open("UTF-8", iconvName);
  if (converter == reinterpret_cast<iconv_t>(-1)) return IconvReading::kUnknown;
  IconvReading reading = IconvReading::kByteByByte;
  for (int byte = 0; byte < 256 && reading == IconvReading::kByteByByte; ++byte) {
    char in[1] = {static_cast<char>(byte)};
    char out[8] = {};
    char* from = in;
    char* to = out;
    size_t inLeft = 1, outLeft = sizeof out;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    size_t done = iconv(converter, &from, &inLeft, &to, &outLeft);
    bool cutShort = done == static_cast<size_t>(-1) && errno == EINVAL;  // the start of more
    bool asciiChanged = byte < 0x80 && (inLeft != 0 || sizeof out - outLeft != 1 || out[0] != byte);
    if (cutShort || asciiChanged) reading = IconvReading::kAsStream;
  }
  iconv_close(converter);
  return reading;
}

std::optional<TextDecoder> TextDecoder::withTable(Charset charset, const char* iconvName) {
  TextDecoder decoder;
  decoder.charset_ = charset;
  if (iconvName != nullptr) {
    std::optional<ByteTable> table = ByteTable::make(iconvName);
    if (!table) return std::nullopt;
    decoder.table_ = std::make_shared<const ByteTable>(std::move(*table));
  }
  return decoder;
}

// A code page 437 file keeps its bytes in a code page 437 database; into a UTF-8 one
// it is read as the other code pages are.
std::optional<TextDecoder> TextDecoder::make(Charset charset, paf::TextForm database) {
  bool keepsBytes = charset == Charset::kCp437 && database == paf::TextForm::kCp437;
  std::optional<TextDecoder> decoder =
      withTable(charset, keepsBytes ? nullptr : iconvName(charset));
  if (decoder && keepsBytes) decoder->form_ = TextForm::kCp437;
  return decoder;
}

std::optional<TextDecoder> TextDecoder::make(const NamedCharset& named, paf::TextForm database) {
  if (named.charset != Charset::kNamed) return make(named.charset, database);
  if (named.iconvStage) return withTable(Charset::kUtf8, nullptr);  // the stage gives UTF-8
  return withTable(Charset::kNamed, named.iconvName.c_str());
}

// A file read value by value is read through both tables into UTF-8, code page 437
// too (a code page 437 database gets its bytes back from the encoder).
std::optional<TextDecoder> TextDecoder::make(const CharsetChoice& choice, paf::TextForm database) {
  if (!choice.valuesAlso) return make(choice.charset, database);
  std::optional<TextDecoder> decoder = withTable(choice.charset, iconvName(choice.charset));
  std::optional<ByteTable> other = ByteTable::make(iconvName(*choice.valuesAlso));
  if (!decoder || !other) return std::nullopt;
  decoder->otherTable_ = std::make_shared<const ByteTable>(std::move(*other));
  decoder->letters_ = letterSetOf(choice.charset).value_or(LetterSet::kWindows1252);
  decoder->otherLetters_ = letterSetOf(*choice.valuesAlso).value_or(LetterSet::kWindows1252);
  return decoder;
}

std::string TextDecoder::decode(std::string_view bytes) const {
  if (otherTable_ != nullptr && readsBetterIn(otherLetters_, letters_, bytes)) {
    return otherTable_->decode(bytes);
  }
  if (table_ != nullptr) return table_->decode(bytes);
  switch (charset_) {
    case Charset::kAnsel: return decodeAnsel(bytes);
    case Charset::kCp437: return std::string(bytes);   // the database's own set: bytes stay
    default: return repairedUtf8(std::string(bytes));  // UTF-8, and UTF-16 decoded into it
  }
}

char32_t Utf16Source::unitAt(size_t i) const {
  auto a = static_cast<unsigned char>(raw_[i]), b = static_cast<unsigned char>(raw_[i + 1]);
  return littleEndian_ ? static_cast<char32_t>(a | (b << 8)) : static_cast<char32_t>((a << 8) | b);
}

// Decodes the next units into decoded_; false at the end. A surrogate pair or an odd
// byte cut by the end of what was read waits for the next read.
bool Utf16Source::fill() {
  decoded_.clear();
  given_ = 0;
  char units[65536];
  while (decoded_.empty() && !atEnd_) {
    size_t got = units_.read(units, sizeof units);
    atEnd_ = got == 0;
    raw_.append(units, got);
    if (atStart_ && (raw_.size() >= 2 || atEnd_)) {
      if (raw_.rfind("\xFF\xFE", 0) == 0 || raw_.rfind("\xFE\xFF", 0) == 0) raw_.erase(0, 2);
      atStart_ = false;
    }
    if (atStart_) continue;
    size_t i = 0;
    for (; i + 1 < raw_.size(); i += 2) {
      char32_t unit = unitAt(i);
      if (unit >= 0xD800 && unit <= 0xDBFF) {
        if (i + 3 >= raw_.size() && !atEnd_) break;  // its low half may come next
        char32_t low = i + 3 < raw_.size() ? unitAt(i + 2) : 0;
        if (low >= 0xDC00 && low <= 0xDFFF) {
          platform::appendUtf8(decoded_, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
          i += 2;
          continue;
        }
      }
      platform::appendUtf8(decoded_, unit >= 0xD800 && unit <= 0xDFFF ? kReplacement : unit);
    }
    raw_.erase(0, i);
    if (atEnd_ && !raw_.empty()) {  // an odd byte at the end
      platform::appendUtf8(decoded_, kReplacement);
      raw_.clear();
    }
  }
  return !decoded_.empty();
}

size_t DecodingSource::read(char* buffer, size_t size) {
  if (given_ == decoded_.size() && !fill()) return 0;
  size_t n = std::min(size, decoded_.size() - given_);
  std::memcpy(buffer, decoded_.data() + given_, n);
  given_ += n;
  return n;
}

void DecodingSource::restart() {
  raw_.clear();
  decoded_.clear();
  given_ = 0;
  atStart_ = true;
  atEnd_ = false;
}

bool Utf16Source::rewind() {
  restart();
  bool rewound = units_.rewind();
  failure_ = units_.failure();
  return rewound;
}

Utf8OfIconvSource::Utf8OfIconvSource(ByteSource& bytes, const std::string& iconvName)
    : bytes_(bytes),
      converter_(iconv_open("UTF-8", iconvName.c_str())),
      codeUnit_(codeUnitOf(iconvName)) {
  if (converter_ == reinterpret_cast<void*>(-1)) {
    converter_ = nullptr;
    failure_ = "iconv cannot read " + iconvName;
  }
}

Utf8OfIconvSource::~Utf8OfIconvSource() {
  if (converter_ != nullptr) iconv_close(static_cast<iconv_t>(converter_));
}

// Converts what raw_ holds into decoded_, leaving a sequence that the bytes still to
// come may complete.
void Utf8OfIconvSource::convert() {
  auto converter = static_cast<iconv_t>(converter_);
  char out[16384];
  size_t at = 0;
  while (at < raw_.size()) {
    char* from = raw_.data() + at;
    size_t inLeft = raw_.size() - at;
    char* to = out;
    size_t outLeft = sizeof out;
    size_t done = iconv(converter, &from, &inLeft, &to, &outLeft);
    int error = done == static_cast<size_t>(-1) ? errno : 0;
    decoded_.append(out, sizeof out - outLeft);
    at = raw_.size() - inLeft;
    if (error == 0 || error == E2BIG) continue;
    if (error == EINVAL && !atEnd_) break;  // the rest of the sequence comes with the next bytes
    platform::appendUtf8(decoded_, kReplacement);  // for one code unit, then on
    at += std::min(codeUnit_, raw_.size() - at);
  }
  raw_.erase(0, at);
  if (atEnd_) iconv(converter, nullptr, nullptr, nullptr, nullptr);
}

bool Utf8OfIconvSource::fill() {
  decoded_.clear();
  given_ = 0;
  char bytes[65536];
  while (decoded_.empty() && !atEnd_ && converter_ != nullptr) {
    size_t got = bytes_.read(bytes, sizeof bytes);
    if (!bytes_.failure().empty()) failure_ = bytes_.failure();
    atEnd_ = got == 0;
    raw_.append(bytes, got);
    convert();
    if (atStart_ && decoded_.size() >= 3) {
      if (decoded_.compare(0, 3, "\xEF\xBB\xBF") == 0) decoded_.erase(0, 3);
      atStart_ = false;
    }
  }
  return !decoded_.empty();
}

bool Utf8OfIconvSource::rewind() {
  restart();
  if (converter_ != nullptr)
    iconv(static_cast<iconv_t>(converter_), nullptr, nullptr, nullptr, nullptr);
  bool rewound = bytes_.rewind();
  if (!bytes_.failure().empty()) failure_ = bytes_.failure();
  return rewound && converter_ != nullptr;
}

}  // namespace gedimport
