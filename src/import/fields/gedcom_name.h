// A GEDCOM NAME ("Given names /Surname/ suffix") and its subtags split into PAF's
// name pieces: up to three given pieces (the words after the second joined into the
// third), the surname between the first two slashes, and a title.
// - The title is the NSFX, else the text after the surname, else the NPFX (its
//   words taken off the front of the given names), else the individual's TITL.
// - A value that begins with the surname ("/Munro/ Capt. Ian"): the words after it
//   are given names, except the NSFX and words that are titles (Capt., Jr., III,
//   ...), which make the title.
// - GIVN gives the given names and SURN the surname when the value has none; SPFX
//   ("van", "de, la") goes before the surname unless the surname begins with it.
// Nicknames stay where the value has them (a quoted "Jack" is a given word); NICK
// is not stored. Texts are code page 437 bytes.
//   NameParts parts = splitName({.value = name, .nsfx = nsfx, .titl = titl});
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace gedimport {

struct NameFields {
  std::string_view value = {};  // the NAME line's value
  std::string_view givn = {}, surn = {}, spfx = {}, nsfx = {}, npfx = {};
  std::string_view titl = {};  // the individual's TITL
};

struct NameParts {
  std::array<std::string, 3> given;
  std::string surname;
  std::string title;
};

NameParts splitName(const NameFields& fields);

// True for a word that is a title or a suffix rather than a name: "Capt.", "Jr.",
// "III" (Roman numerals in capitals), "Dr", "Rev.", "Sir", ...
bool looksLikeTitle(std::string_view word);

// The text without blanks at either end.
std::string trimmedText(std::string_view text);

}  // namespace gedimport
