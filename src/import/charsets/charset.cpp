// Choosing a GEDCOM file's character set (the header's declaration checked against
// the evidence of its bytes), and how the file begins.
#include "import/charsets/charset.h"

#include <algorithm>
#include <optional>

#include "import/charsets/text_decoders.h"
#include "import/input/gedcom_lines.h"

namespace gedimport {
namespace {

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool isLineBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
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

}  // namespace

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

namespace {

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
bool lettersReadAsLatin1(const ByteEvidence& evidence, const ByteTable& declared) {
  std::optional<ByteTable> latin1 = ByteTable::make("ISO-8859-1");
  if (!latin1) return false;
  uint64_t latin1Only = 0, declaredOnly = 0;
  for (int code = 0x80; code <= 0xFF; ++code) {
    auto byte = static_cast<unsigned char>(code);
    bool letterThere = isLatinLetter(declared.at(byte));
    bool letterInLatin1 = isLatinLetter(latin1->at(byte));
    if (letterInLatin1 && !letterThere) latin1Only += evidence.besideLetter(byte);
    if (letterThere && !letterInLatin1) declaredOnly += evidence.besideLetter(byte);
  }
  return latin1Only >= 3 && latin1Only > 2 * declaredOnly;
}

// "1 line", "3 lines".
std::string linesOf(uint64_t lines) {
  return lines == 1 ? "1 line" : std::to_string(lines) + " lines";
}

// UTF-8 that was declared (by the header or a byte-order mark): stray bytes are each
// a "?" while the valid sequences are at least as many, else the file is Latin.
CharsetChoice declaredUtf8(const ByteEvidence& evidence, const std::string& declared) {
  const Utf8Reading& utf8 = evidence.utf8();
  if (utf8.strayBytes == 0) return {Charset::kUtf8, ""};
  if (utf8.sequences >= utf8.strayBytes) {
    std::string count =
        utf8.strayBytes == 1 ? "1 byte is" : std::to_string(utf8.strayBytes) + " bytes are";
    return {Charset::kUtf8, "declared " + declared + ", but " + count + " not UTF-8; read as '?'"};
  }
  return {Charset::kWindows1252,
          "declared " + declared + ", but its bytes are not UTF-8; read as Windows-1252"};
}

CharsetChoice undeclared(const ByteEvidence& evidence) {
  const Utf8Reading& utf8 = evidence.utf8();
  return {utf8.strayBytes == 0 || utf8.sequences > utf8.strayBytes ? Charset::kUtf8
                                                                   : Charset::kWindows1252,
          ""};
}

// A declared set of single bytes (ANSEL among them), checked against the bytes.
CharsetChoice declaredBytes(const ByteEvidence& evidence, Charset charset,
                            const std::string& declared) {
  const Utf8Reading& utf8 = evidence.utf8();
  auto overruled = [&](Charset used, const std::string& why) {
    return CharsetChoice{
        used, "declared " + declared + ", but " + why + "; read as " + charsetName(used)};
  };
  if (utf8.strayBytes == 0 && utf8.sequences > 0)
    return overruled(Charset::kUtf8, "its bytes are UTF-8");
  if (charset == Charset::kAscii && utf8.strayBytes > 0) {
    return overruled(Charset::kWindows1252, "it holds bytes above 0x7F");
  }
  if ((charset == Charset::kLatin1 || charset == Charset::kLatin9) &&
      evidence.holdsControlCodes()) {
    return overruled(Charset::kWindows1252, "it holds bytes 0x80 to 0x9F, control codes there");
  }
  if (std::optional<LetterSet> letters = letterSetOf(charset)) {
    std::optional<ByteTable> table = ByteTable::make(iconvName(charset));
    if (table && lettersReadAsLatin1(evidence, *table)) {
      CharsetChoice choice = overruled(Charset::kWindows1252, "its letters read as Latin-1");
      uint64_t lines = evidence.lines().betterInSet(*letters);
      if (lines > 0) {
        choice.valuesAlso = charset;
        choice.warning += std::string(", except ") + linesOf(lines) + " whose letters are " +
                          charsetName(charset) + " ones, read as " + charsetName(charset);
      }
      return choice;
    }
    uint64_t lines = evidence.lines().betterInOther(*letters);
    if (lines > 0) {
      return {charset,
              "declared " + declared + ", but the letters of " + linesOf(lines) +
                  " are Latin-1 ones; read value by value: those as Windows-1252, the rest as " +
                  charsetName(charset),
              Charset::kWindows1252};
    }
  }
  return {charset, ""};
}

}  // namespace

std::optional<LetterSet> letterSetOf(Charset charset) {
  switch (charset) {
    case Charset::kMacRoman: return LetterSet::kMacRoman;
    case Charset::kCp437: return LetterSet::kCp437;
    case Charset::kCp850: return LetterSet::kCp850;
    default: return std::nullopt;
  }
}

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
    case Charset::kNamed: return "the set named";
  }
  return "";
}

std::optional<NamedCharset> namedCharset(std::string_view name) {
  NamedCharset named;
  named.shown = upperTrimmed(name);
  if (std::optional<Charset> known = knownCharset(named.shown)) {
    named.charset = *known;
    named.shown = charsetName(*known);
    return named;
  }
  IconvReading reading = iconvReadingOf(named.shown.c_str());
  if (reading == IconvReading::kUnknown || named.shown.empty()) return std::nullopt;
  named.charset = Charset::kNamed;
  named.iconvName = named.shown;
  named.iconvStage = reading == IconvReading::kAsStream;
  return named;
}

Mark markOf(std::string_view bytes) {
  if (startsWith(bytes, "\xEF\xBB\xBF")) return Mark::kUtf8;
  if (startsWith(bytes, "\xFF\xFE")) return Mark::kUtf16Le;
  if (startsWith(bytes, "\xFE\xFF")) return Mark::kUtf16Be;
  // Without a mark, UTF-16 shows in the "0 " that begins every GEDCOM file.
  if (startsWith(bytes, std::string_view("0\0 \0", 4))) return Mark::kUtf16Le;
  if (startsWith(bytes, std::string_view("\0"
                                         "0\0 ",
                                         4)))
    return Mark::kUtf16Be;
  return Mark::kNone;
}

// The header ends at the first line of level 0 after its own first line.
bool DeclarationReader::take(std::string_view line) {
  if (ended_) return false;
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  if (!firstLine_ && startsWith(line, "0")) {
    ended_ = true;
    return false;
  }
  if (!line.empty()) firstLine_ = false;
  if (startsWith(line, "1 ")) inGedc_ = startsWith(line, "1 GEDC");
  if (startsWith(line, "1 CHAR ") && declaration_.charset.empty()) {
    declaration_.charset = upperTrimmed(line.substr(7));
  }
  if (inGedc_ && startsWith(line, "2 VERS ")) {
    declaration_.version7 = startsWith(upperTrimmed(line.substr(7)), "7.");
  }
  return true;
}

CharsetChoice chooseCharset(Mark mark, const Declaration& declaration,
                            const ByteEvidence& evidence) {
  if (mark == Mark::kUtf8) return declaredUtf8(evidence, "UTF-8 (by its byte-order mark)");
  if (mark == Mark::kUtf16Le) return {Charset::kUtf16Le, ""};
  if (mark == Mark::kUtf16Be) return {Charset::kUtf16Be, ""};
  if (declaration.charset.empty()) {
    return declaration.version7 ? declaredUtf8(evidence, "UTF-8 (GEDCOM 7)") : undeclared(evidence);
  }
  std::optional<Charset> known = knownCharset(declaration.charset);
  if (!known) {
    CharsetChoice choice = undeclared(evidence);
    choice.warning = "declared " + declaration.charset +
                     ", a character set ged2paf does not know; read as " +
                     charsetName(choice.charset);
    return choice;
  }
  if (*known == Charset::kUtf8) return declaredUtf8(evidence, declaration.charset);
  return declaredBytes(evidence, *known, declaration.charset);
}

CharsetChoice chooseCharset(std::string_view bytes) {
  Mark mark = markOf(bytes);
  if (mark == Mark::kUtf8) bytes.remove_prefix(3);
  ByteEvidence evidence;
  evidence.add(bytes);
  evidence.finish();
  DeclarationReader reader;
  for (size_t start = 0; start < bytes.size();) {
    size_t end = std::min(bytes.find_first_of("\r\n", start), bytes.size());
    if (!reader.take(bytes.substr(start, end - start))) break;
    start = end + 1;
  }
  return chooseCharset(mark, reader.declaration(), evidence);
}

Beginning BeginningCheck::take(std::string_view bytes) {
  for (char c : bytes) {
    switch (state_) {
      case State::kLeading:
        if (isLineBlank(c)) break;
        if (c != '0') return Beginning::kNotGedcom;
        state_ = State::kZero;
        break;
      case State::kZero:
        if (c != ' ') return Beginning::kNotGedcom;
        state_ = State::kBlanks;
        break;
      case State::kBlanks:
        if (c == ' ') break;
        state_ = State::kTag;
        [[fallthrough]];
      case State::kTag:
        if (tag_.size() < 4) {
          tag_.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
          break;
        }
        return tag_ == "HEAD" && isLineBlank(c) ? Beginning::kHead : Beginning::kNotGedcom;
    }
  }
  return Beginning::kUndecided;
}

Beginning BeginningCheck::end() {
  if (state_ == State::kLeading) return Beginning::kEmpty;
  return tag_ == "HEAD" ? Beginning::kHead : Beginning::kNotGedcom;
}

std::string beginningRefusal(Beginning beginning) {
  switch (beginning) {
    case Beginning::kEmpty: return "the file is empty";
    case Beginning::kNotGedcom:
      return "it is not a GEDCOM file (it does not begin with \"0 HEAD\")";
    default: return "";
  }
}

}  // namespace gedimport
