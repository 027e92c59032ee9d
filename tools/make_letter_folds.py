#!/usr/bin/env python3
"""Writes src/site/people/letter_folds.cpp, the table of letters that pedsite folds.

Each entry is a letter beyond ASCII and what it folds to when names are matched and
sorted: its lower case, without the marks U+0300 to U+036F that its canonical
decomposition puts after its base letter (the rule of the index pages' filter
script: toLowerCase, normalize("NFD"), the marks removed). Only letters that fold
to one other letter are listed; the final sigma folds to sigma. The table comes from
Python's unicodedata, so it follows the Unicode version of the Python that runs this.

Run `python3 tools/make_letter_folds.py` from the repository root.
"""

import os
import unicodedata

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "src", "site", "people", "letter_folds.cpp")


def folded(letter):
    decomposed = unicodedata.normalize("NFD", letter.lower())
    return "".join(c for c in decomposed if not 0x300 <= ord(c) <= 0x36F)


def entries():
    table = {0x03C2: 0x03C3}  # the final sigma: one letter with sigma when folded
    for code in range(0x80, 0x110000):
        letter = chr(code)
        if not unicodedata.category(letter).startswith("L"):
            continue
        result = folded(letter)
        if result != letter and len(result) == 1 and unicodedata.category(result).startswith("L"):
            table[code] = ord(result)
    return sorted(table.items())


def main():
    rows = entries()
    lines = [
        "// The letters beyond ASCII that pedsite folds, and what each folds to (see",
        "// letter_folds.h). Written by tools/make_letter_folds.py from Unicode "
        + unicodedata.unidata_version + "; do not edit.",
        '#include "site/people/letter_folds.h"',
        "",
        "#include <algorithm>",
        "#include <iterator>",
        "",
        "namespace site {",
        "namespace {",
        "",
        "struct LetterFold {",
        "  char32_t letter;",
        "  char32_t folded;",
        "};",
        "",
        "// clang-format off",
        "constexpr LetterFold kLetterFolds[] = {",
    ]
    per_line = 4
    for start in range(0, len(rows), per_line):
        cells = ", ".join("{0x%04X, 0x%04X}" % row for row in rows[start:start + per_line])
        lines.append("    " + cells + ",")
    lines += [
        "};",
        "// clang-format on",
        "",
        "}  // namespace",
        "",
        "char32_t foldedLetter(char32_t letter) {",
        "  const LetterFold* end = std::end(kLetterFolds);",
        "  const LetterFold* found =",
        "      std::lower_bound(std::begin(kLetterFolds), end, letter,",
        "                       [](const LetterFold& fold, char32_t code) { return fold.letter < code; });",
        "  return found != end && found->letter == letter ? found->folded : letter;",
        "}",
        "",
        "}  // namespace site",
        "",
    ]
    with open(OUT, "w", encoding="utf-8") as out:
        out.write("\n".join(lines))


if __name__ == "__main__":
    main()
