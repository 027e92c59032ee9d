// The character set a GEDCOM file is read in. A byte-order mark decides first (UTF-8, UTF-16
// LE/BE), then the "0 " of the first line in UTF-16, then the header's CHAR line; a GEDCOM 7 header
// (GEDC.VERS 7.x) without one declares UTF-8; a file that declares nothing is read
// as UTF-8 when it reads so, else as Windows-1252. Where the declaration plainly
// disagrees with the bytes, the bytes decide and one warning says so: UTF-8 that is
// not (stray bytes become "?" while UTF-8 sequences are as many, else the file is
// Windows-1252), an 8-bit set whose bytes are all UTF-8, ASCII with bytes above
// 0x7F, ISO-8859-1 or -15 with the control codes 0x80 to 0x9F, and MacRoman or a DOS
// code page whose letters read as Latin-1 (see lettersReadAsLatin1). A file declared
// MacRoman, code page 437 or 850 is further read value by value when some of its
// lines read better in the other of the two sets, the declared one and Windows-1252
// (value_letters.h holds the rule): each such value is read in that set
// (CharsetChoice::valuesAlso), and the warning says how many lines read so. A code
// page 437 file keeps its bytes, which are the database's own; the others become
// UTF-8 (text_decoders.h). Whether the file begins as GEDCOM is decided from its
// first bytes.
//
// Every reader of a GEDCOM file gets the same letters by the same calls: the survey's
// evidence of the bytes (survey.h) into chooseCharset, its choice into
// TextDecoder::make, and each value, as its line gives it, through decode.
//   Mark m = markOf(first4);  BeginningCheck c; c.take(bytes);  DeclarationReader d;
//   d.take(line); ... CharsetChoice choice = chooseCharset(m, d.declaration(), evidence);
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "import/charsets/byte_evidence.h"
#include "import/charsets/utf8.h"

namespace gedimport {

enum class Charset {
  kUtf8,
  kUtf16Le,
  kUtf16Be,
  kAnsel,
  kAscii,
  kWindows1252,
  kWindows1250,
  kLatin1,
  kLatin9,
  kMacRoman,
  kCp437,
  kCp850,
  kNamed,  // another set this system's iconv knows, named on the command line
};

// The name iconv knows a single-byte set by; nullptr for the sets decoded here.
const char* iconvName(Charset charset);

// The name the summary prints ("UTF-8", "ANSEL", "MacRoman", ...).
const char* charsetName(Charset charset);

// A character set named on the command line (ged2paf -c), in which the file is read
// whatever it declares and whatever its bytes suggest: a set above by any name a
// header may give it (ANSEL among them), or any other set this system's iconv knows.
// Such a set is read byte by byte when it keeps ASCII and takes one byte a character,
// else through iconv as a stream, before the lines are split (iconvStage).
struct NamedCharset {
  Charset charset = Charset::kUtf8;  // kNamed for a set that only iconv knows
  std::string iconvName;             // kNamed: the name iconv knows it by
  bool iconvStage = false;           // kNamed: read as a stream (Utf8OfIconvSource)
  std::string shown;                 // the name the summary prints
};
// Nothing when neither the table above nor iconv knows the name.
std::optional<NamedCharset> namedCharset(std::string_view name);

struct CharsetChoice {
  CharsetChoice() = default;
  CharsetChoice(Charset chosen, std::string why, std::optional<Charset> also = std::nullopt)
      : charset(chosen), warning(std::move(why)), valuesAlso(also) {}
  Charset charset = Charset::kUtf8;
  std::string warning;  // empty, or why the declaration was overruled or bytes replaced
  // The other set of a file read value by value: a value whose letters read better
  // in it than in charset is read in it (value_letters.h).
  std::optional<Charset> valuesAlso;
};

// What the first bytes say before any declaration: a byte-order mark, or UTF-16's
// "0 " without one.
enum class Mark { kNone, kUtf8, kUtf16Le, kUtf16Be };
// From the first four bytes of the file (fewer when it is shorter).
Mark markOf(std::string_view firstBytes);

// The header's declarations, read from the raw lines of the file until the next
// record of level 0 (only the header is searched).
struct Declaration {
  std::string charset;    // the "1 CHAR" value, upper case; empty when there is none
  bool version7 = false;  // "1 GEDC" with "2 VERS 7.x"
};
class DeclarationReader {
 public:
  // Takes the next line (without its line end); false once the header has ended.
  bool take(std::string_view line);
  const Declaration& declaration() const { return declaration_; }

 private:
  Declaration declaration_;
  bool firstLine_ = true, inGedc_ = false, ended_ = false;
};

// The sets a file may be read in value by value, as the rule of their letters knows
// them (value_letters.h); nothing for the others.
std::optional<LetterSet> letterSetOf(Charset charset);

// The character set the file's bytes are read in: by the mark, else by the
// declaration checked against the evidence of all the bytes (without the mark).
CharsetChoice chooseCharset(Mark mark, const Declaration& declaration,
                            const ByteEvidence& evidence);
// The same for a whole file in memory.
CharsetChoice chooseCharset(std::string_view bytes);

// How a file begins, decided from its first bytes (after the mark; UTF-16 decoded):
// blanks and line ends, then "0", blanks and HEAD (in any case) and a blank or the
// line's end.
enum class Beginning { kUndecided, kHead, kEmpty, kNotGedcom };
class BeginningCheck {
 public:
  // Reads the next bytes; kUndecided until they decide.
  Beginning take(std::string_view bytes);
  // At the end of the file.
  Beginning end();

 private:
  enum class State { kLeading, kZero, kBlanks, kTag } state_ = State::kLeading;
  std::string tag_;
};

// The refusal text of a beginning that is not a header; empty for kHead.
std::string beginningRefusal(Beginning beginning);

}  // namespace gedimport
