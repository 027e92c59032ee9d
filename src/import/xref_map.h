// The map from RINs to GEDCOM cross-references that ged2paf writes on request
// (option -x): one line per individual, in RIN order, "RIN<TAB>XREF" with the xref as
// the file gives it, at signs included ("7\t@I7@"), empty for a record without one.
// RIN k is the k-th INDI record of the file, as the record builder numbers them.
//   if (!writeXrefMap(path, file)) ... errno tells why
#pragma once

#include <string>

#include "import/gedcom_lines.h"

namespace gedimport {

// Writes the map of the file's individuals; false when the file cannot be written.
bool writeXrefMap(const std::string& path, const GedcomFile& file);

}  // namespace gedimport
