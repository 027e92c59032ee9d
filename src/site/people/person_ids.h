// The ID of each person's part of the site: the id of his element on his page and
// the fragment of every link to him, the same in every run on the same input, so
// that others can link to it. From a GEDCOM file it is the xref without its at signs
// (@I115@ gives I115), each character other than an ASCII letter, a digit or "_"
// written as "-" and its two hexadecimal digits (in UTF-8, upper case: "@I:1@" gives
// I-3A1, a "-" itself -2D); an xref that is missing, empty, or gives the ID of a
// person of a lower RIN gives "R", the RIN and "-" (R57-), which no xref gives.
// From a PAF folder, which keeps no xrefs, it is "R" and the RIN (R57).
//   assignIds(people, source.hasXrefs);  after attachXrefs
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "site/people/family_people.h"

namespace site {

// The ID an xref gives ("" when it gives none).
std::string idOfXref(std::string_view xref);
// Gives everyone his ID; people in RIN order.
void assignIds(std::vector<Person>& people, bool fromXrefs);

}  // namespace site
