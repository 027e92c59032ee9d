// GEDZIP packages (.gdz): a zip archive whose entry "gedcom.ged" (exactly so named,
// at the top) is the GEDCOM file; the other entries, the media files it names, are
// not read. An archive is known by its bytes, whatever its name. Read through
// libzip when ged2paf is built with it; without it, a package is refused with a
// message that says so.
//   if (isZipArchive(bytes)) { std::string problem = unpackGedzip(bytes); ... }
#pragma once

#include <string>
#include <string_view>

namespace gedimport {

bool isZipArchive(std::string_view bytes);
// Replaces the archive's bytes with those of its gedcom.ged. The result is empty, or
// why that cannot be done (the bytes are then unchanged).
std::string unpackGedzip(std::string& bytes);

}  // namespace gedimport
