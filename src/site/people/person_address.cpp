// The addresses of the pages of people, sources and notes (see person_address.h).
#include "site/people/person_address.h"

#include "platform/text/fnv_hash.h"

namespace site {

std::string pageAddress(std::string_view folder, std::string_view id) {
  static const char kHex[] = "0123456789abcdef";
  uint32_t hash = platform::fnv1a32(id);
  std::string address(folder);
  address += '/';
  address += kHex[(hash >> 28) & 0xF];
  address += '/';
  address += kHex[(hash >> 24) & 0xF];
  address += kHex[(hash >> 20) & 0xF];
  address += '/';
  address.append(id).append(".html");
  return address;
}

}  // namespace site
