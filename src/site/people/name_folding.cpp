// Folding and matching names (see name_folding.h). Letters beyond ASCII fold by the
// table of letter_folds.h, then the few that are spelled out in ASCII.
#include "site/people/name_folding.h"

#include <map>

#include "import/charsets/cp437_encoder.h"
#include "import/charsets/utf8.h"
#include "platform/text/cp437.h"
#include "site/people/letter_folds.h"

namespace site {
namespace {

// Letters that are no letter with marks, and what they fold to (in lower case: the
// table folds the capitals to them first).
const std::map<char32_t, std::u32string> kSpelledOut = {
    {U'ß', U"ss"}, {U'æ', U"ae"}, {U'œ', U"oe"}, {U'ø', U"o"}, {U'ł', U"l"},
    {U'đ', U"d"},  {U'ð', U"d"},  {U'þ', U"th"}, {U'ı', U"i"},
};

bool isAsciiLetterOrDigit(char32_t code) {
  return (code >= U'a' && code <= U'z') || (code >= U'0' && code <= U'9');
}

// Punctuation, symbols, blanks and box drawing beyond ASCII.
bool isSeparator(char32_t code) {
  return code < 0x80 || (code >= 0x80 && code <= 0xBF) || code == 0xD7 || code == 0xF7 ||
         (code >= 0x2000 && code <= 0x2BFF);
}

// The folded form of one character: empty for a mark, a blank for a separator.
std::u32string foldCharacter(char32_t code) {
  if (code >= U'A' && code <= U'Z') return std::u32string(1, code - U'A' + U'a');
  if (isAsciiLetterOrDigit(code)) return std::u32string(1, code);
  if (isSeparator(code)) return U" ";
  if (gedimport::isCombiningMark(code)) return U"";
  char32_t folded = foldedLetter(code);
  auto spelled = kSpelledOut.find(folded);
  if (spelled != kSpelledOut.end()) return spelled->second;
  return std::u32string(1, folded);
}

}  // namespace

std::u32string unicodeOfUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (size_t i = 0, length = 0; i < text.size(); i += length == 0 ? 1 : length) {
    out.push_back(gedimport::decodeUtf8At(text, i, length));
  }
  return out;
}

Words foldedWords(std::u32string_view text) {
  Words words;
  std::u32string word;
  for (char32_t code : text) {
    for (char32_t folded : foldCharacter(code)) {
      if (folded != U' ') {
        word.push_back(folded);
      } else if (!word.empty()) {
        words.push_back(word);
        word.clear();
      }
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

bool matchesWords(const Words& name, const Words& query) {
  for (const std::u32string& wanted : query) {
    bool found = false;
    for (const std::u32string& word : name) {
      if (word.compare(0, wanted.size(), wanted) == 0) {
        found = true;
        break;
      }
    }
    if (!found) return false;
  }
  return true;
}

std::string foldedKey(std::string_view utf8) {
  std::string key;
  for (const std::u32string& word : foldedWords(unicodeOfUtf8(utf8))) {
    if (!key.empty()) key.push_back(' ');
    for (char32_t code : word) platform::appendUtf8(key, code);
  }
  return key;
}

}  // namespace site
