// The UTF-8 stage of the text encoder: characters copied, control codes blanked,
// U+FFFD written as "?".
#include "import/charsets/text_encoder.h"

#include "import/charsets/utf8.h"

namespace gedimport {
namespace {

bool isControl(char32_t code) {
  return code < 0x20 || (code >= 0x7F && code <= 0x9F);
}

}  // namespace

std::string TextEncoder::encodeUtf8(std::string_view text) {
  if (isPrintableAscii(text)) return std::string(text);
  const uint32_t replacedBefore = replaced_;
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    size_t length = 0;
    char32_t code = decodeUtf8At(text, i, length);
    if (code == kReplacement) {  // also a byte that is no UTF-8 (never given by a decoder)
      if (replaced_++ == replacedBefore) firstReplaced_ = {i, out.size()};
      out.push_back('?');
    } else if (isControl(code)) {
      out.push_back(' ');
    } else {
      out.append(text, i, length);
    }
    i += length == 0 ? 1 : length;
  }
  return out;
}

}  // namespace gedimport
