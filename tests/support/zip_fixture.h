// Zip archives for tests of GEDZIP packages, written with libzip (deflated); only
// where the programs read packages (GED2PAF_WITH_LIBZIP).
//   writeZip(dir.file("family.gdz"), {{"gedcom.ged", text}, {"photo.jpg", bytes}});
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace testsupport {

#ifdef GED2PAF_WITH_LIBZIP
// A zip archive of the entries (name, content); a failure fails the test.
void writeZip(const std::string& path,
              const std::vector<std::pair<std::string, std::string>>& entries);
#endif

}  // namespace testsupport
