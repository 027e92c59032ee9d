// A GEDCOM NAME ("Given names /Surname/ suffix") split into PAF's name pieces: up
// to three given pieces (the words after the second joined into the third), the
// surname between the first two slashes, and a title: the NSFX, else the text after
// the surname, else the individual's TITL. Texts are code page 437 bytes.
//   NameParts parts = splitName(name, nsfx, titl);
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace gedimport {

struct NameParts {
  std::array<std::string, 3> given;
  std::string surname;
  std::string title;
};

NameParts splitName(std::string_view name, std::string_view nsfx, std::string_view titl);

// The text without blanks at either end.
std::string trimmedText(std::string_view text);

}  // namespace gedimport
