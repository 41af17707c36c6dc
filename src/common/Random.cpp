#include "common/Random.h"

namespace kestel {

namespace {
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
}  // namespace

void Random::Seed(uint64_t seed) {
  state_[0] = SplitMix(seed);
  state_[1] = SplitMix(seed);
}

// xorshift128+: small, fast and fully determined by the seed.
uint32_t Random::NextU32() {
  uint64_t s1 = state_[0];
  const uint64_t s0 = state_[1];
  state_[0] = s0;
  s1 ^= s1 << 23;
  state_[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
  return static_cast<uint32_t>((state_[1] + s0) >> 32);
}

int32_t Random::Next(int32_t n) {
  if (n <= 0) return 0;
  // Multiply-shift keeps the result uniform enough and free of modulo bias for small n.
  return static_cast<int32_t>((static_cast<uint64_t>(NextU32()) * static_cast<uint32_t>(n)) >> 32);
}

}  // namespace kestel
