// The IDs of the people's parts (see person_ids.h).
#include "site/people/person_ids.h"

#include <unordered_set>

namespace site {
namespace {

bool keepsItsCharacter(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

std::string rinId(uint16_t rin, bool marked) {
  std::string id = "R";
  id += std::to_string(rin);
  if (marked) id += '-';
  return id;
}

}  // namespace

std::string idOfXref(std::string_view xref) {
  if (xref.size() >= 2 && xref.front() == '@' && xref.back() == '@') {
    xref = xref.substr(1, xref.size() - 2);
  }
  static const char kHex[] = "0123456789ABCDEF";
  std::string id;
  for (char byte : xref) {
    auto c = static_cast<unsigned char>(byte);
    if (keepsItsCharacter(c)) {
      id.push_back(byte);
    } else {
      id += {'-', kHex[c >> 4], kHex[c & 0x0F]};
    }
  }
  return id;
}

void assignIds(std::vector<Person>& people, bool fromXrefs) {
  std::unordered_set<std::string> taken;
  for (Person& person : people) {
    if (!fromXrefs) {
      person.id = rinId(person.rin, false);
      continue;
    }
    person.id = idOfXref(person.xref);
    if (person.id.empty() || !taken.insert(person.id).second) person.id = rinId(person.rin, true);
  }
}

}  // namespace site
