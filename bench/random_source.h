// A small seeded random source for the benchmark generators. Its numbers depend
// only on the seed, never on the standard library, so every machine makes the same
// databases and the same sort inputs.
//   RandomSource r(seed); r.below(n); r.between(lo, hi); r.chance(percent); r.pick(v);
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace bench {

class RandomSource {
 public:
  explicit RandomSource(uint64_t seed) : state_(seed) {}
  // splitmix64: fast, and good enough for shaping test data.
  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // 0 .. n-1 (n > 0).
  uint32_t below(uint32_t n) { return static_cast<uint32_t>(next() % n); }
  // lo .. hi inclusive.
  int between(int lo, int hi) {
    return lo + static_cast<int>(below(static_cast<uint32_t>(hi - lo + 1)));
  }
  bool chance(int percent) { return below(100) < static_cast<uint32_t>(percent); }
  template <typename T>
  const T& pick(const std::vector<T>& items) {
    return items[below(static_cast<uint32_t>(items.size()))];
  }
  template <typename T>
  void shuffle(std::vector<T>& items) {
    for (std::size_t i = items.size(); i > 1; --i)
      std::swap(items[i - 1], items[below(static_cast<uint32_t>(i))]);
  }

 private:
  uint64_t state_;
};

}  // namespace bench
