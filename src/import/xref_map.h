// The map from RINs to GEDCOM cross-references that ged2paf writes on request
// (option -x): one line per individual, in RIN order, "RIN<TAB>XREF" with the xref in
// UTF-8 as the file gives it, at signs included ("7\t@I7@"), empty for a record
// without one. RIN k is the k-th INDI record of the file, as the record builder
// numbers them.
//   std::string text = xrefMapText(survey.personXrefs, decoder);  writeXrefMap(path, text)
#pragma once

#include <string>
#include <vector>

#include "import/charsets/text_decoders.h"

namespace gedimport {

// The map of the file's individuals (their xrefs in RIN order, in the file's bytes),
// as it is written.
std::string xrefMapText(const std::vector<std::string>& xrefs, const TextDecoder& decoder);

// Writes the map into a regular file (never through a symbolic link); false when
// it cannot be written, with errno set and nothing left at the path.
bool writeXrefMap(const std::string& path, const std::string& text);

}  // namespace gedimport
