// The FNV-1a hashes of a text, of 32 and 64 bits: fixed by their definition, so the
// same on every system and in every run (for names that must stay stable, such as
// the addresses of pages and the ends of shortened IDs). Not for anything an
// adversary must not be able to collide.
//   uint32_t h = fnv1a32(text);  uint64_t h = fnv1a64(text);
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

// FNV-1a with the offset basis and prime of its width.
template <typename Hash, Hash kBasis, Hash kPrime>
Hash fnv1a(std::string_view bytes) {
  Hash hash = kBasis;
  for (char byte : bytes) {
    hash ^= static_cast<unsigned char>(byte);
    hash *= kPrime;
  }
  return hash;
}

inline uint32_t fnv1a32(std::string_view bytes) {
  return fnv1a<uint32_t, 2166136261u, 16777619u>(bytes);
}

inline uint64_t fnv1a64(std::string_view bytes) {
  return fnv1a<uint64_t, 0xcbf29ce484222325ULL, 0x100000001b3ULL>(bytes);
}

}  // namespace platform
