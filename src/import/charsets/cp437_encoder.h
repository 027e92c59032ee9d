// The importer's text (UTF-8) into code page 437, the character set of the PAF
// database. A letter and the combining marks after it are first composed into one
// precomposed character; what code page 437 lacks becomes "?", and the encoder
// counts those. The text of a code page 437 file keeps its bytes. Control
// characters (a tab among them) become blanks.
//   Cp437Encoder e(form); std::string bytes = e.encode(text); e.replacedCount();
//   e.firstReplaced()  (where the last text's first "?" came from and went)
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "import/charsets/utf8.h"

namespace gedimport {

// The precomposed character of a letter and one combining mark; 0 when there is none.
char32_t composeCharacter(char32_t base, char32_t mark);
bool isCombiningMark(char32_t code);

class Cp437Encoder {
 public:
  explicit Cp437Encoder(TextForm form = TextForm::kUtf8) : form_(form) {}
  std::string encode(std::string_view text);
  // Characters (a letter with its marks counts once) written as "?".
  uint32_t replacedCount() const { return replaced_; }
  // Where the first character that the last text encoded had replaced stood: its
  // byte in that text and the byte of its "?" in the result (when it replaced any).
  struct Spot {
    size_t input = 0, output = 0;
  };
  Spot firstReplaced() const { return firstReplaced_; }

 private:
  TextForm form_;
  uint32_t replaced_ = 0;
  Spot firstReplaced_;
};

}  // namespace gedimport
