// A GEDCOM PLAC value split at its commas into PAF's four place pieces, in printing
// order. Each piece loses its blanks at either end; a place of more than four parts
// keeps the rest, joined by commas, in the fourth piece.
//   std::array<std::string, 4> pieces = splitPlace("Hope, Hempstead, Arkansas, USA");
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace gedimport {

std::array<std::string, 4> splitPlace(std::string_view place);

}  // namespace gedimport
