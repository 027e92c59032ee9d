// Character-set detection and decoding of a GEDCOM file's bytes into Unicode.
#include "import/charset.h"

#include <algorithm>
#include <cctype>

#include "import/ansel.h"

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

// Decodes one UTF-8 sequence at bytes[i]; sets length to the bytes it takes, or to
// 0 when they are no UTF-8 (the result is then U+FFFD, for one byte).
char32_t decodeUtf8At(std::string_view bytes, size_t i, size_t& length) {
  unsigned char lead = static_cast<unsigned char>(bytes[i]);
  length = lead < 0x80 ? 1 : 0;
  if (lead < 0x80) return lead;
  int follow = lead >= 0xF5 ? -1 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : -1;
  if (follow < 0 || i + follow >= bytes.size()) return kReplacement;
  char32_t code = lead & (0x3F >> follow);
  for (int k = 1; k <= follow; ++k) {
    unsigned char next = static_cast<unsigned char>(bytes[i + k]);
    if ((next & 0xC0) != 0x80) return kReplacement;
    code = (code << 6) | (next & 0x3F);
  }
  static constexpr char32_t kLowest[4] = {0, 0x80, 0x800, 0x10000};
  if (code < kLowest[follow] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    return kReplacement;
  }
  length = follow + 1;
  return code;
}

bool isValidUtf8(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size();) {
    size_t length = 0;
    decodeUtf8At(bytes, i, length);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

std::u32string decodeUtf8(std::string_view bytes) {
  std::u32string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    size_t length = 0;
    out.push_back(decodeUtf8At(bytes, i, length));
    i += length == 0 ? 1 : length;
  }
  return out;
}

std::u32string decodeUtf16(std::string_view bytes, bool littleEndian) {
  std::u32string out;
  out.reserve(bytes.size() / 2);
  auto unitAt = [&](size_t i) {
    unsigned char a = static_cast<unsigned char>(bytes[i]);
    unsigned char b = static_cast<unsigned char>(bytes[i + 1]);
    return littleEndian ? static_cast<char32_t>(a | (b << 8)) : static_cast<char32_t>((a << 8) | b);
  };
  size_t i = 0;
  for (; i + 1 < bytes.size(); i += 2) {
    char32_t unit = unitAt(i);
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < bytes.size()) {
      char32_t low = unitAt(i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        out.push_back(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        i += 2;
        continue;
      }
    }
    out.push_back(unit >= 0xD800 && unit <= 0xDFFF ? kReplacement : unit);
  }
  if (i < bytes.size()) out.push_back(kReplacement);  // an odd byte at the end
  return out;
}

std::u32string decodeWindows1252(std::string_view bytes) {
  std::u32string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    unsigned char byte = static_cast<unsigned char>(c);
    char32_t code = byte;
    if (byte >= 0x80 && byte < 0xA0) code = kWindows1252[byte - 0x80];
    out.push_back(code != 0 || byte == 0 ? code : kReplacement);
  }
  return out;
}

// Combining marks wait for their letter and follow it; marks that a line end (or
// the end of the text) finds still waiting have no letter and become U+FFFD, so
// that they do not join the letter before them.
std::u32string decodeAnsel(std::string_view bytes) {
  std::u32string out;
  out.reserve(bytes.size());
  std::u32string marks;
  for (char c : bytes) {
    unsigned char byte = static_cast<unsigned char>(c);
    if (isAnselCombining(byte)) {
      marks.push_back(anselToUnicode(byte));
      continue;
    }
    if (byte == '\r' || byte == '\n') {
      out.append(marks.size(), kReplacement);
      out.push_back(byte);
    } else {
      out.push_back(anselToUnicode(byte));
      out += marks;
    }
    marks.clear();
  }
  out.append(marks.size(), kReplacement);
  return out;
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
  return isValidUtf8(bytes) ? Charset::kUtf8 : Charset::kWindows1252;
}

const char* charsetName(Charset charset) {
  switch (charset) {
    case Charset::kUtf8:
      return "UTF-8";
    case Charset::kUtf16Le:
      return "UTF-16LE";
    case Charset::kUtf16Be:
      return "UTF-16BE";
    case Charset::kAnsel:
      return "ANSEL";
    case Charset::kAscii:
      return "ASCII";
    case Charset::kWindows1252:
      return "Windows-1252";
  }
  return "";
}

std::u32string decodeText(std::string_view bytes, Charset charset) {
  switch (charset) {
    case Charset::kUtf8:
      if (startsWith(bytes, "\xEF\xBB\xBF")) bytes.remove_prefix(3);
      return decodeUtf8(bytes);
    case Charset::kUtf16Le:
    case Charset::kUtf16Be:
      if (startsWith(bytes, "\xFF\xFE") || startsWith(bytes, "\xFE\xFF")) bytes.remove_prefix(2);
      return decodeUtf16(bytes, charset == Charset::kUtf16Le);
    case Charset::kAnsel:
      return decodeAnsel(bytes);
    case Charset::kAscii:  // bytes above 0x7F in an "ASCII" file are read as Windows-1252
    case Charset::kWindows1252:
      return decodeWindows1252(bytes);
  }
  return {};
}

}  // namespace gedimport
