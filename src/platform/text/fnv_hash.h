// The FNV-1a hashes of a text, of 32 and 64 bits: fixed by their definition, so the
// same on every system and in every run (for names that must stay stable, such as
// the addresses of pages and the ends of shortened IDs). Not for anything an
// adversary must not be able to collide.
//   uint32_t h = fnv1a32(text);  uint64_t h = fnv1a64(text);
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

inline uint32_t fnv1a32(std::string_view bytes) {
  uint32_t hash = 2166136261u;
  for (char byte : bytes) {
    hash ^= static_cast<unsigned char>(byte);
    hash *= 16777619u;
  }
  return hash;
}

inline uint64_t fnv1a64(std::string_view bytes) {
  uint64_t hash = 0xcbf29ce484222325ULL;
  for (char byte : bytes) {
    hash ^= static_cast<unsigned char>(byte);
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

}  // namespace platform
