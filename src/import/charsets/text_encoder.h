// The importer's text into the database's form, chosen once for the whole file:
// code page 437 (Cp437Encoder: what that code page lacks becomes "?"), or UTF-8
// (ged2paf -u: every character stays as it is, and only U+FFFD, which stands for
// what could not be decoded, becomes "?"). Control characters (a tab among them, and
// in UTF-8 the C1 codes U+0080 to U+009F) become blanks in both. The encoder counts
// the "?" and tells where the last text's first one came from and went, for the
// warning that shows them in context.
//   TextEncoder e(decoder.form(), writer.textForm()); e.encode(text); e.replacedCount();
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "import/charsets/cp437_encoder.h"
#include "paf/paf_file.h"

namespace gedimport {

class TextEncoder {
 public:
  // Into UTF-8 the text comes as UTF-8 (the decoders give every set so then).
  explicit TextEncoder(TextForm from = TextForm::kUtf8, paf::TextForm into = paf::TextForm::kCp437)
      : cp437_(from), utf8_(into == paf::TextForm::kUtf8) {}
  std::string encode(std::string_view text) {
    return utf8_ ? encodeUtf8(text) : cp437_.encode(text);
  }
  uint32_t replacedCount() const { return utf8_ ? replaced_ : cp437_.replacedCount(); }
  // Where the first "?" of the last text that had any came from and went.
  Cp437Encoder::Spot firstReplaced() const {
    return utf8_ ? firstReplaced_ : cp437_.firstReplaced();
  }
  paf::TextForm form() const { return utf8_ ? paf::TextForm::kUtf8 : paf::TextForm::kCp437; }

 private:
  std::string encodeUtf8(std::string_view text);

  Cp437Encoder cp437_;
  bool utf8_;
  uint32_t replaced_ = 0;
  Cp437Encoder::Spot firstReplaced_;
};

}  // namespace gedimport
