// Choosing each child's birth family among the families that name him.
#include "import/parent_links.h"

#include <algorithm>
#include <string>

#include "import/input/gedcom_lines.h"

namespace gedimport {

bool saysNotBirth(std::string_view tag, std::string_view text) {
  if (tag != "PEDI" && tag != "_FREL" && tag != "_MREL") return false;
  std::string value = upperTrimmed(text);
  if (tag == "PEDI") {
    return value == "ADOPTED" || value == "FOSTER" || value == "SEALING" || value == "OTHER";
  }
  return !value.empty() && value != "NATURAL" && value != "BIRTH";
}

void ParentChoice::offer(uint16_t child, uint16_t family, bool birth) {
  if (child != 0 && family != 0) offers_.push_back({child, family, birth});
}

std::vector<std::pair<uint16_t, uint16_t>> ParentChoice::choose() const {
  std::vector<Offer> byChild = offers_;
  std::stable_sort(byChild.begin(), byChild.end(),
                   [](const Offer& a, const Offer& b) { return a.child < b.child; });
  std::vector<std::pair<uint16_t, uint16_t>> chosen;
  for (size_t first = 0; first < byChild.size();) {
    size_t end = first;
    while (end < byChild.size() && byChild[end].child == byChild[first].child) ++end;
    // A family is his birth family when no offer of it says otherwise.
    auto isBirthFamily = [&](uint16_t family) {
      return std::none_of(byChild.begin() + first, byChild.begin() + end,
                          [&](const Offer& o) { return o.family == family && !o.birth; });
    };
    uint16_t family = byChild[first].family;
    for (size_t k = first; k < end; ++k) {
      if (isBirthFamily(byChild[k].family)) {
        family = byChild[k].family;
        break;
      }
    }
    chosen.emplace_back(byChild[first].child, family);
    first = end;
  }
  return chosen;
}

}  // namespace gedimport
