// The decoders of a GEDCOM file's bytes into the importer's UTF-8, each allocating
// its text once and exactly: UTF-8 itself (stray bytes become U+FFFD), UTF-16,
// ANSEL (its combining marks, which precede their letter, follow it as in Unicode),
// and the single-byte code pages, whose tables glibc's iconv supplies.
//   std::optional<ByteTable> t = ByteTable::make("MACINTOSH"); t->decode(bytes);
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace gedimport {

// Valid UTF-8 comes back as it is; otherwise each byte that is no UTF-8 becomes U+FFFD.
std::string repairedUtf8(std::string bytes);
// Without the byte-order mark; an unpaired surrogate or an odd last byte is U+FFFD.
std::string decodeUtf16(std::string_view bytes, bool littleEndian);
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

}  // namespace gedimport
