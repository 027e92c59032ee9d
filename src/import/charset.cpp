// Character-set detection and decoding of a GEDCOM file's bytes into Unicode.
#include "import/charset.h"

#include <algorithm>
#include <cctype>

#include "import/ansel.h"
#include "import/utf8.h"
#include "platform/cp437.h"

namespace gedimport {
namespace {

// Windows-1252 at 0x80 to 0x9F; 0 where the code page has no character. The rest
// of the upper half is Latin-1.
constexpr char32_t kWindows1252[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

std::string upperTrimmed(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return out;
}

// The value of the header's "1 CHAR" line, upper case; empty when there is none.
// Only the header (up to the next record of level 0) is searched.
std::string declaredCharset(std::string_view bytes) {
  size_t start = 0;
  bool firstLine = true;
  while (start < bytes.size()) {
    size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(start, end - start);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (!firstLine && startsWith(line, "0")) break;
    if (!line.empty()) firstLine = false;
    if (startsWith(line, "1 CHAR ")) return upperTrimmed(line.substr(7));
    start = end + 1;
  }
  return "";
}

// Runs the decoder twice, first only counting the UTF-8 bytes of its characters, so
// that the text is allocated once and exactly.
template <class Decoder>
std::string decodeExactly(Decoder decode) {
  size_t length = 0;
  decode([&length](char32_t code) {
    length += code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
  });
  std::string out;
  out.reserve(length);
  decode([&out](char32_t code) { platform::appendUtf8(out, code); });
  return out;
}

// Valid UTF-8 stays as it is; otherwise every byte that is no UTF-8 becomes U+FFFD.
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

std::string decodeWindows1252(std::string_view bytes) {
  return decodeExactly([&](auto emit) {
    for (char c : bytes) {
      unsigned char byte = static_cast<unsigned char>(c);
      char32_t code = byte;
      if (byte >= 0x80 && byte < 0xA0) code = kWindows1252[byte - 0x80];
      emit(code != 0 || byte == 0 ? code : kReplacement);
    }
  });
}

// Combining marks wait for their letter and follow it; marks that a line end (or
// the end of the text) finds still waiting have no letter and become U+FFFD, so
// that they do not join the letter before them.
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

}  // namespace

Charset detectCharset(std::string_view bytes) {
  if (startsWith(bytes, "\xEF\xBB\xBF")) return Charset::kUtf8;
  if (startsWith(bytes, "\xFF\xFE")) return Charset::kUtf16Le;
  if (startsWith(bytes, "\xFE\xFF")) return Charset::kUtf16Be;
  // Without a mark, UTF-16 shows in the "0 " that begins every GEDCOM file.
  if (startsWith(bytes, std::string_view("0\0 \0", 4))) return Charset::kUtf16Le;
  if (startsWith(bytes, std::string_view("\0"
                                         "0\0 ",
                                         4)))
    return Charset::kUtf16Be;
  std::string declared = declaredCharset(bytes);
  if (declared == "ANSEL") return Charset::kAnsel;
  if (declared == "UTF-8" || declared == "UTF8" || declared == "UNICODE") return Charset::kUtf8;
  if (declared == "ASCII" || declared == "US-ASCII") return Charset::kAscii;
  if (declared == "ANSI" || declared == "WINDOWS-1252" || declared == "CP1252" ||
      declared == "ISO-8859-1" || declared == "ISO8859-1" || declared == "LATIN1") {
    return Charset::kWindows1252;
  }
  return readUtf8(bytes).strayBytes == 0 ? Charset::kUtf8 : Charset::kWindows1252;
}

const char* charsetName(Charset charset) {
  switch (charset) {
    case Charset::kUtf8: return "UTF-8";
    case Charset::kUtf16Le: return "UTF-16LE";
    case Charset::kUtf16Be: return "UTF-16BE";
    case Charset::kAnsel: return "ANSEL";
    case Charset::kAscii: return "ASCII";
    case Charset::kWindows1252: return "Windows-1252";
  }
  return "";
}

std::string decodeText(std::string bytes, Charset charset) {
  switch (charset) {
    case Charset::kUtf8:
      if (startsWith(bytes, "\xEF\xBB\xBF")) bytes.erase(0, 3);
      return repairedUtf8(std::move(bytes));
    case Charset::kUtf16Le:
    case Charset::kUtf16Be: {
      std::string_view units = bytes;
      if (startsWith(units, "\xFF\xFE") || startsWith(units, "\xFE\xFF")) units.remove_prefix(2);
      return decodeUtf16(units, charset == Charset::kUtf16Le);
    }
    case Charset::kAnsel: return decodeAnsel(bytes);
    case Charset::kAscii:  // bytes above 0x7F in an "ASCII" file are read as Windows-1252
    case Charset::kWindows1252: return decodeWindows1252(bytes);
  }
  return {};
}

}  // namespace gedimport
