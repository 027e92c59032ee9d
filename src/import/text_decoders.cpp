// Decoding a file's bytes into UTF-8: the UTF-8 repair, UTF-16, ANSEL and the
// single-byte tables made with iconv.
#include "import/text_decoders.h"

#include <iconv.h>  // glibc's character-set conversion: the code page tables

#include "import/ansel.h"
#include "import/utf8.h"
#include "platform/cp437.h"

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

std::string decodeUtf16(std::string_view bytes, bool littleEndian) {
  auto unitAt = [&](size_t i) {
    unsigned char a = static_cast<unsigned char>(bytes[i]);
    unsigned char b = static_cast<unsigned char>(bytes[i + 1]);
    return littleEndian ? static_cast<char32_t>(a | (b << 8)) : static_cast<char32_t>((a << 8) | b);
  };
  return decodeExactly([&](auto emit) {
    size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
      char32_t unit = unitAt(i);
      if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < bytes.size()) {
        char32_t low = unitAt(i + 2);
        if (low >= 0xDC00 && low <= 0xDFFF) {
          emit(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
          i += 2;
          continue;
        }
      }
      emit(unit >= 0xD800 && unit <= 0xDFFF ? kReplacement : unit);
    }
    if (i < bytes.size()) emit(kReplacement);  // an odd byte at the end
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

}  // namespace gedimport
