// GEDCOM's restriction notice, RESN, on a record: "confidential" or "privacy" (in
// any case; GEDCOM 7 may list several, comma-separated: "CONFIDENTIAL, LOCKED")
// withholds what the record says of a person; "locked" alone, which only asks
// programs not to change the record, withholds nothing.
//   if (isWithheld(record)) ...
#pragma once

#include "import/gedcom_lines.h"

namespace gedimport {

bool isWithheld(const GedcomNode& record);

}  // namespace gedimport
