// GEDZIP packages (.gdz): a zip archive whose entry "gedcom.ged" (exactly so named,
// at the top) is the GEDCOM file; the other entries, the media files it names, are
// not read. An archive is known by its bytes, whatever its name. The entry is
// inflated through libzip as it is read, a piece at a time, and never held whole;
// reading it again inflates it again. Without libzip, a package is refused with a
// message that says so.
//   if (isZipArchive(firstBytes)) refusal = openGedzip(path, source);
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "import/input/byte_source.h"

namespace gedimport {

bool isZipArchive(std::string_view firstBytes);
// Opens the package's gedcom.ged as the source. The result is empty, or why the
// package is refused (then source is left empty).
std::string openGedzip(const std::string& path, std::unique_ptr<ByteSource>& source);

}  // namespace gedimport
