// Names as pedsite matches them, whatever the database's character set: their
// Unicode letters folded to lower case without accents, in every script (a letter
// with marks becomes its base letter, letter_folds.h; ß, æ, œ, ø, ł, đ, ð, þ and
// dotless i are spelled out in ASCII) and cut into words of letters and digits; every
// other character separates words. A query matches a name when each of its words is
// the beginning of some word of the name. The index page's filter box folds and
// matches in the same way (examples/ndx_tail.txt), and the index of everyone sorts
// names by their folded words (foldedKey).
//   std::vector<std::u32string> words = foldedWords(unicodeOfUtf8(text));
//   if (matchesWords(nameWords, queryWords)) ...
//   std::string key = foldedKey(utf8);  compared byte by byte
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace site {

using Words = std::vector<std::u32string>;

std::u32string unicodeOfUtf8(std::string_view text);

Words foldedWords(std::u32string_view text);
bool matchesWords(const Words& name, const Words& query);
// The folded words of UTF-8 text, joined by single blanks, as UTF-8: ordered byte by
// byte, such keys order the words by their letters' code points ("ä" as "a").
std::string foldedKey(std::string_view utf8);

}  // namespace site
