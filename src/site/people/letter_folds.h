// What a letter beyond ASCII folds to when pedsite matches and sorts names: its lower
// case without the accents (U+0300 to U+036F) of its canonical decomposition, as the
// index pages' filter script folds it (toLowerCase, NFD, the marks removed), in
// every script: "Ø" as "ø", "É" as "e", "Ά" as "α", "Й" as "и", "ς" as "σ". A letter
// that folds to nothing else, or to more than one letter, is its own fold. The table
// is written by tools/make_letter_folds.py.
//   char32_t folded = foldedLetter(code);
#pragma once

namespace site {

char32_t foldedLetter(char32_t letter);

}  // namespace site
