// Splitting a place at its commas.
#include "import/fields/gedcom_place.h"

#include "import/fields/gedcom_name.h"

namespace gedimport {

std::array<std::string, 4> splitPlace(std::string_view place) {
  std::array<std::string, 4> pieces;
  if (trimmedText(place).empty()) return pieces;
  size_t index = 0;
  size_t start = 0;
  while (true) {
    size_t comma = place.find(',', start);
    std::string part = trimmedText(place.substr(start, comma - start));
    if (index < 3) {
      pieces[index++] = part;
    } else {
      if (index++ > 3) pieces[3] += ',';
      pieces[3] += part;
    }
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return pieces;
}

}  // namespace gedimport
