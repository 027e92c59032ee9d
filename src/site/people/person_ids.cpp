// The IDs of the people's parts (see person_ids.h).
#include "site/people/person_ids.h"

#include <cassert>
#include <cstdint>
#include <unordered_set>

#include "platform/text/fnv_hash.h"

namespace site {
namespace {

bool keepsItsCharacter(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

std::string rinId(uint32_t rin, bool marked) {
  std::string id = "R";
  id += std::to_string(rin);
  if (marked) id += '-';
  return id;
}

constexpr size_t kHashDigits = 16;
// The bytes of a long ID kept before its "--" and hash.
constexpr size_t kKeptBytes = kMostIdBytes - 2 - kHashDigits;

// The ID of a long xref: its first kKeptBytes bytes, cut back to the beginning of an
// escape it would cut in two, then "--" and the hash of the xref.
std::string shortenedId(const std::string& id, std::string_view xref) {
  // Each "-" begins an escape of three bytes, and hex digits follow it: one at
  // either of the last two bytes kept is an escape the cut would split.
  size_t kept = kKeptBytes;
  if (id[kept - 1] == '-') {
    kept -= 1;
  } else if (id[kept - 2] == '-') {
    kept -= 2;
  }
  static const char kDigits[] = "0123456789abcdef";
  std::string shortened = id.substr(0, kept) + "--";
  uint64_t hash = platform::fnv1a64(xref);
  for (int shift = 60; shift >= 0; shift -= 4) shortened.push_back(kDigits[(hash >> shift) & 0xF]);
  assert(shortened.size() <= kMostIdBytes);
  return shortened;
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
  return id.size() <= kMostIdBytes ? id : shortenedId(id, xref);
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
