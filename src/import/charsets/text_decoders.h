// The decoders of a GEDCOM file's bytes into the importer's UTF-8: UTF-8 itself
// (stray bytes become U+FFFD), ANSEL (its combining marks, which precede their
// letter, follow it as in Unicode), the single-byte code pages, whose tables glibc's
// iconv supplies, and code page 437, whose bytes stay in a code page 437 database. A
// UTF-16 file is decoded as a stream before its lines are split (Utf16Source), and so
// is a set named on the command line that iconv reads other than byte by byte
// (Utf8OfIconvSource); the other sets value by value, as the lines are read
// (TextDecoder), so that a set named otherwise than the file declares it can be put
// in its place, and so that a file of two sets is read value by value: a decoder
// made of a choice with valuesAlso (charset.h) reads each value in the set its
// letters fit (value_letters.h). That is the entry point for every reader of GEDCOM
// values: TextDecoder::make(chooseCharset(mark, declaration, evidence), form), then
// decode(value) for each line's value, whole.
//   std::optional<TextDecoder> d = TextDecoder::make(choice, form); d->decode(value);
//   Utf16Source utf8(source, littleEndian);  Utf8OfIconvSource utf8(source, name);
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "import/charsets/charset.h"
#include "import/input/byte_source.h"
#include "paf/paf_file.h"

namespace gedimport {

// Valid UTF-8 comes back as it is; otherwise each byte that is no UTF-8 becomes U+FFFD.
std::string repairedUtf8(std::string bytes);
// Marks that a line end (or the end) finds still waiting for their letter are U+FFFD.
std::string decodeAnsel(std::string_view bytes);

// The characters of a single-byte code page, asked of iconv one byte at a time;
// bytes below 0x80 are ASCII, a byte the code page leaves undefined is U+FFFD.
class ByteTable {
 public:
  // No table when iconv does not know the name.
  static std::optional<ByteTable> make(const char* iconvName);
  char32_t at(unsigned char byte) const { return codes_[byte]; }
  std::string decode(std::string_view bytes) const;

 private:
  std::array<char32_t, 256> codes_{};
  std::array<std::string, 256> utf8_;
};

// How iconv reads a set: not at all (it does not know the name), byte by byte (it
// keeps ASCII and takes one byte a character), or only as a stream (characters of
// several bytes, shifts, or ASCII written otherwise).
enum class IconvReading { kUnknown, kByteByByte, kAsStream };
IconvReading iconvReadingOf(const char* iconvName);

// The values of one character set into the importer's text (UTF-8, or the bytes
// of a code page 437 file when the database is of code page 437 too).
class TextDecoder {
 public:
  // No decoder when this system's iconv lacks the set.
  static std::optional<TextDecoder> make(Charset charset,
                                         paf::TextForm database = paf::TextForm::kCp437);
  // For a set named on the command line (after its stream stage, if it has one).
  static std::optional<TextDecoder> make(const NamedCharset& named, paf::TextForm database);
  // For the set chosen for a file, value by value when the choice says so.
  static std::optional<TextDecoder> make(const CharsetChoice& choice, paf::TextForm database);
  // The text of one value (the whole value of a line: its letters decide its set).
  std::string decode(std::string_view bytes) const;
  Charset charset() const { return charset_; }
  TextForm form() const { return form_; }

 private:
  static std::optional<TextDecoder> withTable(Charset charset, const char* iconvName);

  Charset charset_ = Charset::kUtf8;
  TextForm form_ = TextForm::kUtf8;
  std::shared_ptr<const ByteTable> table_;  // for the code pages read through iconv
  // Read value by value: the other set's table, and the two sets as the rule knows them.
  std::shared_ptr<const ByteTable> otherTable_;
  LetterSet letters_ = LetterSet::kWindows1252, otherLetters_ = LetterSet::kWindows1252;
};

// A stage that turns the bytes of a source into UTF-8 a piece at a time, as it is read.
class DecodingSource : public ByteSource {
 public:
  size_t read(char* buffer, size_t size) final;

 protected:
  // Decodes the next bytes into decoded_ (emptied first); false at the end.
  virtual bool fill() = 0;
  // Back to the start, before the source is rewound.
  void restart();

  bool atStart_ = true, atEnd_ = false;
  std::string raw_;      // bytes read and not yet decoded
  std::string decoded_;  // UTF-8 not yet given out
  size_t given_ = 0;     // of decoded_
};

// The UTF-8 of a UTF-16 source (its byte-order mark left out), as it is read.
class Utf16Source : public DecodingSource {
 public:
  Utf16Source(ByteSource& units, bool littleEndian) : units_(units), littleEndian_(littleEndian) {}
  bool rewind() override;

 private:
  bool fill() override;
  char32_t unitAt(size_t i) const;

  ByteSource& units_;
  bool littleEndian_;
};

// The UTF-8 of a source in a set that iconv reads as a stream, as it is read: a
// sequence that does not decode, or that the end of the file cuts short, gives
// U+FFFD for its first code unit (two bytes in UTF-16, four in UTF-32, one byte in
// a set that writes ASCII in one) and is read on from the next, so that the rest
// reads as it would without the fault; a byte-order mark at the start is left out.
class Utf8OfIconvSource : public DecodingSource {
 public:
  Utf8OfIconvSource(ByteSource& bytes, const std::string& iconvName);
  ~Utf8OfIconvSource() override;
  Utf8OfIconvSource(const Utf8OfIconvSource&) = delete;
  Utf8OfIconvSource& operator=(const Utf8OfIconvSource&) = delete;
  bool rewind() override;

 private:
  bool fill() override;
  void convert();

  ByteSource& bytes_;
  void* converter_;  // an iconv_t
  size_t codeUnit_;  // the bytes a fault skips
};

}  // namespace gedimport
