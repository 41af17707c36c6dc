// The game's one pseudo-random stream. Seeded from the clock at start-up, or from --seed so that
// a run with the same input repeats exactly. Owned by the root object; never a global.
#pragma once

#include <cstdint>

namespace kestel {

class Random {
public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);
  // Uniform integer in 0 .. n-1; 0 when n <= 0.
  int32_t Next(int32_t n);
  uint32_t NextU32();

private:
  uint64_t state_[2];
};

}  // namespace kestel
