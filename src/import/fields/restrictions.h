// GEDCOM's restriction notice, RESN, on a record: "confidential" or "privacy" (in
// any case; GEDCOM 7 may list several, comma-separated: "CONFIDENTIAL, LOCKED")
// withholds what the record says of a person; "locked" alone, which only asks
// programs not to change the record, withholds nothing.
//   if (isWithheld(record)) ...   if (withholds(resnLine.value)) ...
#pragma once

#include <string_view>

#include "import/input/record_tree.h"

namespace gedimport {

// True for a RESN value that withholds.
bool withholds(std::string_view values);
// True when a RESN line of the record withholds.
bool isWithheld(const GedcomNode& record);

}  // namespace gedimport
