// The ID of each person's part of the site: the id of his element on his page and
// the fragment of every link to him, the same in every run on the same input, so
// that others can link to it. From a GEDCOM file it is the xref without its at signs
// (@I115@ gives I115), each character other than an ASCII letter, a digit or "_"
// written as "-" and its two hexadecimal digits (in UTF-8, upper case: "@I:1@" gives
// I-3A1, a "-" itself -2D); an xref that is missing, empty, or gives the ID of a
// person of a lower RIN gives "R", the RIN and "-" (R57-), which no xref gives.
// An ID is at most 64 bytes (kMostIdBytes), so that a link to it always fits the
// line pedchart reads it from and a file may be named by it: a longer one keeps its
// first 46 bytes (never cutting an escape in two), then "--" and the 16 lower-case
// hexadecimal digits of the 64-bit FNV-1a hash of the xref's bytes between its at
// signs. No ID of a short xref holds "--" (every "-" there begins an escape), so a
// shortened ID is no other xref's; two long xrefs that still give one ID fall under
// the rule of the lower RIN above. From a PAF folder, which keeps no xrefs, it is
// "R" and the RIN (R57).
//   assignIds(people, source.hasXrefs);  once the people have their xrefs
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "site/people/family_people.h"

namespace site {

constexpr size_t kMostIdBytes = 64;

// The ID an xref gives ("" when it gives none).
std::string idOfXref(std::string_view xref);
// Gives everyone his ID; people in RIN order.
void assignIds(std::vector<Person>& people, bool fromXrefs);

}  // namespace site
