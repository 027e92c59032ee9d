// Choosing each child's birth family among the families that name him.
#include "import/records/parent_links.h"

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
  // The offers by child, each child's in the order offered (a counting sort).
  std::vector<uint32_t> begins(65537, 0);
  for (const Offer& offer : offers_) ++begins[offer.child + 1u];
  for (size_t child = 1; child < begins.size(); ++child) begins[child] += begins[child - 1];
  std::vector<Offer> byChild(offers_.size());
  for (const Offer& offer : offers_) byChild[begins[offer.child]++] = offer;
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
