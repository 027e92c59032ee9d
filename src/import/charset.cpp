// Choosing a GEDCOM file's character set (the header's declaration checked against
// the bytes) and decoding the file with it.
#include "import/charset.h"

#include <algorithm>
#include <optional>

#include "import/gedcom_lines.h"
#include "import/text_decoders.h"

namespace gedimport {
namespace {

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

struct Declaration {
  std::string charset;    // the "1 CHAR" value, upper case; empty when there is none
  bool version7 = false;  // "1 GEDC" with "2 VERS 7.x"
};

// What the header declares. Only the header (up to the next record of level 0) is
// searched.
Declaration readDeclaration(std::string_view bytes) {
  Declaration declaration;
  size_t start = 0;
  bool firstLine = true, inGedc = false;
  while (start < bytes.size()) {
    size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(start, end - start);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (!firstLine && startsWith(line, "0")) break;
    if (!line.empty()) firstLine = false;
    if (startsWith(line, "1 ")) inGedc = startsWith(line, "1 GEDC");
    if (startsWith(line, "1 CHAR ") && declaration.charset.empty()) {
      declaration.charset = upperTrimmed(line.substr(7));
    }
    if (inGedc && startsWith(line, "2 VERS ")) {
      declaration.version7 = startsWith(upperTrimmed(line.substr(7)), "7.");
    }
    start = end + 1;
  }
  return declaration;
}

struct KnownName {
  const char* declared;
  Charset charset;
};

constexpr KnownName kKnownNames[] = {
    {"ANSEL", Charset::kAnsel},        {"UTF-8", Charset::kUtf8},
    {"UTF8", Charset::kUtf8},          {"UNICODE", Charset::kUtf8},
    {"ASCII", Charset::kAscii},        {"US-ASCII", Charset::kAscii},
    {"ANSI", Charset::kWindows1252},   {"WINDOWS-1252", Charset::kWindows1252},
    {"CP1252", Charset::kWindows1252}, {"WINDOWS-1250", Charset::kWindows1250},
    {"CP1250", Charset::kWindows1250}, {"ISO-8859-1", Charset::kLatin1},
    {"ISO8859-1", Charset::kLatin1},   {"ISO_8859-1", Charset::kLatin1},
    {"LATIN1", Charset::kLatin1},      {"LATIN-1", Charset::kLatin1},
    {"ISO-8859-15", Charset::kLatin9}, {"ISO8859-15", Charset::kLatin9},
    {"LATIN9", Charset::kLatin9},      {"LATIN-9", Charset::kLatin9},
    {"MACINTOSH", Charset::kMacRoman}, {"MACROMAN", Charset::kMacRoman},
    {"IBMPC", Charset::kCp437},        {"IBM-PC", Charset::kCp437},
    {"IBM PC", Charset::kCp437},       {"IBM DOS", Charset::kCp437},
    {"IBM-DOS", Charset::kCp437},      {"CP437", Charset::kCp437},
    {"IBM437", Charset::kCp437},       {"CP850", Charset::kCp850},
    {"IBM850", Charset::kCp850},
};

std::optional<Charset> knownCharset(const std::string& declared) {
  for (const KnownName& name : kKnownNames) {
    if (declared == name.declared) return name.charset;
  }
  return std::nullopt;
}

// The name iconv knows a single-byte set by; nullptr for the sets decoded here.
const char* iconvName(Charset charset) {
  switch (charset) {
    case Charset::kAscii:  // bytes above 0x7F in an "ASCII" file are read as Windows-1252
    case Charset::kWindows1252: return "WINDOWS-1252";
    case Charset::kWindows1250: return "WINDOWS-1250";
    case Charset::kLatin1: return "ISO-8859-1";
    case Charset::kLatin9: return "ISO-8859-15";
    case Charset::kMacRoman: return "MACINTOSH";
    case Charset::kCp437: return "IBM437";
    case Charset::kCp850: return "IBM850";
    default: return nullptr;
  }
}

bool isAsciiLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A letter of the Latin alphabets (Latin-1 and Latin Extended-A and B).
bool isLatinLetter(char32_t code) {
  return (code >= 0xC0 && code <= 0x24F && code != 0xD7 && code != 0xF7) || code == 0xAA ||
         code == 0xBA;
}

// True when the bytes above 0x7F that stand beside an ASCII letter (in a word) make
// letters in Latin-1 at least three times, and more than twice as often as they
// make letters in the declared set alone: "M\xFCller" is Latin-1, not MacRoman
// ("M\xA8ller" would be Latin-1's "M¨ller"). Bytes that are letters in both count
// for neither.
bool lettersReadAsLatin1(std::string_view bytes, const ByteTable& declared) {
  std::optional<ByteTable> latin1 = ByteTable::make("ISO-8859-1");
  if (!latin1) return false;
  size_t latin1Only = 0, declaredOnly = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    unsigned char byte = static_cast<unsigned char>(bytes[i]);
    if (byte < 0x80) continue;
    bool inWord = (i > 0 && isAsciiLetter(bytes[i - 1])) ||
                  (i + 1 < bytes.size() && isAsciiLetter(bytes[i + 1]));
    if (!inWord) continue;
    bool letterThere = isLatinLetter(declared.at(byte)),
         letterInLatin1 = isLatinLetter(latin1->at(byte));
    if (letterInLatin1 && !letterThere) ++latin1Only;
    if (letterThere && !letterInLatin1) ++declaredOnly;
  }
  return latin1Only >= 3 && latin1Only > 2 * declaredOnly;
}

bool holdsControlCodes(std::string_view bytes) {
  return std::any_of(bytes.begin(), bytes.end(), [](char c) {
    unsigned char byte = static_cast<unsigned char>(c);
    return byte >= 0x80 && byte < 0xA0;
  });
}

// UTF-8 that was declared (by the header or a byte-order mark): stray bytes are each
// a "?" while the valid sequences are at least as many, else the file is Latin.
CharsetChoice declaredUtf8(std::string_view bytes, const std::string& declared) {
  Utf8Reading utf8 = readUtf8(bytes);
  if (utf8.strayBytes == 0) return {Charset::kUtf8, ""};
  if (utf8.sequences >= utf8.strayBytes) {
    std::string count =
        utf8.strayBytes == 1 ? "1 byte is" : std::to_string(utf8.strayBytes) + " bytes are";
    return {Charset::kUtf8, "declared " + declared + ", but " + count + " not UTF-8; read as '?'"};
  }
  return {Charset::kWindows1252,
          "declared " + declared + ", but its bytes are not UTF-8; read as Windows-1252"};
}

CharsetChoice undeclared(std::string_view bytes) {
  Utf8Reading utf8 = readUtf8(bytes);
  return {utf8.strayBytes == 0 || utf8.sequences > utf8.strayBytes ? Charset::kUtf8
                                                                   : Charset::kWindows1252,
          ""};
}

// A declared set of single bytes (ANSEL among them), checked against the bytes.
CharsetChoice declaredBytes(std::string_view bytes, Charset charset, const std::string& declared) {
  Utf8Reading utf8 = readUtf8(bytes);
  auto overruled = [&](Charset used, const std::string& why) {
    return CharsetChoice{
        used, "declared " + declared + ", but " + why + "; read as " + charsetName(used)};
  };
  if (utf8.strayBytes == 0 && utf8.sequences > 0)
    return overruled(Charset::kUtf8, "its bytes are UTF-8");
  if (charset == Charset::kAscii && utf8.strayBytes > 0) {
    return overruled(Charset::kWindows1252, "it holds bytes above 0x7F");
  }
  if ((charset == Charset::kLatin1 || charset == Charset::kLatin9) && holdsControlCodes(bytes)) {
    return overruled(Charset::kWindows1252, "it holds bytes 0x80 to 0x9F, control codes there");
  }
  if (charset == Charset::kMacRoman || charset == Charset::kCp437 || charset == Charset::kCp850) {
    std::optional<ByteTable> table = ByteTable::make(iconvName(charset));
    if (table && lettersReadAsLatin1(bytes, *table)) {
      return overruled(Charset::kWindows1252, "its letters read as Latin-1");
    }
  }
  return {charset, ""};
}

std::string decodeWith(std::string bytes, Charset charset, std::string& refusal) {
  switch (charset) {
    case Charset::kUtf8: return repairedUtf8(std::move(bytes));
    case Charset::kUtf16Le:
    case Charset::kUtf16Be: {
      std::string_view units = bytes;
      if (startsWith(units, "\xFF\xFE") || startsWith(units, "\xFE\xFF")) units.remove_prefix(2);
      return decodeUtf16(units, charset == Charset::kUtf16Le);
    }
    case Charset::kAnsel: return decodeAnsel(bytes);
    case Charset::kCp437:  // the database's own character set: the bytes stay
      return bytes;
    default: break;
  }
  std::optional<ByteTable> table = ByteTable::make(iconvName(charset));
  if (!table) {
    refusal = std::string("the character set ") + charsetName(charset) +
              " cannot be read: this system's iconv lacks it";
    return "";
  }
  return table->decode(bytes);
}

// "0 HEAD" first, after blanks and empty lines.
bool beginsWithHead(std::string_view text) {
  size_t i = text.find_first_not_of(" \t\r\n");
  if (i == std::string_view::npos || text[i] != '0') return false;
  size_t tag = text.find_first_not_of(' ', i + 1);
  if (tag == i + 1 || tag == std::string_view::npos) return false;
  std::string head = upperTrimmed(text.substr(tag, 4));
  size_t after = tag + 4;
  return head == "HEAD" && (after == text.size() || text.find_first_of(" \t\r\n", after) == after);
}

}  // namespace

const char* charsetName(Charset charset) {
  switch (charset) {
    case Charset::kUtf8: return "UTF-8";
    case Charset::kUtf16Le: return "UTF-16LE";
    case Charset::kUtf16Be: return "UTF-16BE";
    case Charset::kAnsel: return "ANSEL";
    case Charset::kAscii: return "ASCII";
    case Charset::kWindows1252: return "Windows-1252";
    case Charset::kWindows1250: return "Windows-1250";
    case Charset::kLatin1: return "ISO-8859-1";
    case Charset::kLatin9: return "ISO-8859-15";
    case Charset::kMacRoman: return "MacRoman";
    case Charset::kCp437: return "code page 437";
    case Charset::kCp850: return "code page 850";
  }
  return "";
}

CharsetChoice chooseCharset(std::string_view bytes) {
  if (startsWith(bytes, "\xEF\xBB\xBF"))
    return declaredUtf8(bytes.substr(3), "UTF-8 (by its byte-order mark)");
  if (startsWith(bytes, "\xFF\xFE")) return {Charset::kUtf16Le, ""};
  if (startsWith(bytes, "\xFE\xFF")) return {Charset::kUtf16Be, ""};
  // Without a mark, UTF-16 shows in the "0 " that begins every GEDCOM file.
  if (startsWith(bytes, std::string_view("0\0 \0", 4))) return {Charset::kUtf16Le, ""};
  if (startsWith(bytes, std::string_view("\0"
                                         "0\0 ",
                                         4)))
    return {Charset::kUtf16Be, ""};
  Declaration declaration = readDeclaration(bytes);
  if (declaration.charset.empty()) {
    return declaration.version7 ? declaredUtf8(bytes, "UTF-8 (GEDCOM 7)") : undeclared(bytes);
  }
  std::optional<Charset> known = knownCharset(declaration.charset);
  if (!known) {
    CharsetChoice choice = undeclared(bytes);
    choice.warning = "declared " + declaration.charset +
                     ", a character set ged2paf does not know; read as " +
                     charsetName(choice.charset);
    return choice;
  }
  if (*known == Charset::kUtf8) return declaredUtf8(bytes, declaration.charset);
  return declaredBytes(bytes, *known, declaration.charset);
}

DecodedText decodeFile(std::string bytes) {
  DecodedText decoded;
  CharsetChoice choice = chooseCharset(bytes);
  bool utf16 = choice.charset == Charset::kUtf16Le || choice.charset == Charset::kUtf16Be;
  if (!utf16 && startsWith(bytes, "\xEF\xBB\xBF")) bytes.erase(0, 3);  // also when overruled
  decoded.charset = choice.charset;
  decoded.form = choice.charset == Charset::kCp437 ? TextForm::kCp437 : TextForm::kUtf8;
  decoded.text = decodeWith(std::move(bytes), choice.charset, decoded.refusal);
  if (!decoded.refusal.empty()) return decoded;
  if (decoded.text.find_first_not_of(" \t\r\n") == std::string::npos) {
    decoded.refusal = "the file is empty";
  } else if (!beginsWithHead(decoded.text)) {
    decoded.refusal = "it is not a GEDCOM file (it does not begin with \"0 HEAD\")";
  } else {
    decoded.warning = std::move(choice.warning);
  }
  return decoded;
}

}  // namespace gedimport
