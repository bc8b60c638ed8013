// The one uniform generator of a world. Every random draw of the simulation goes
// through it, in the order the code makes them, so one seed gives one run.
#pragma once
#include <cstdint>

#include "common/numeric.h"

class Rng {
 public:
  explicit Rng(uint64_t seed = 1) { Seed(seed); }

  void Seed(uint64_t seed);

  // A uniform single-precision value r with 0 <= r < 1 (xoroshiro128+: fast, small
  // state, and the high bits, the ones used, are good). Inline: a cycle draws a few
  // per robot.
  float Next() {
    const uint64_t s0 = s_[0];
    uint64_t s1 = s_[1];
    const uint64_t result = s0 + s1;
    s1 ^= s0;
    s_[0] = ((s0 << 24) | (s0 >> 40)) ^ s1 ^ (s1 << 16);
    s_[1] = (s1 << 37) | (s1 >> 27);
    // 24 bits fill a float's mantissa exactly, so the value is below 1.
    return static_cast<float>(result >> 40) * (1.0f / 16777216.0f);
  }

  // The raw state, for saving and restoring a generator exactly.
  uint64_t State(int i) const { return s_[i]; }
  void SetState(uint64_t a, uint64_t b) { s_[0] = a; s_[1] = b; }

 private:
  uint64_t s_[2];
};

// A uniform integer between two bounds inclusive: floor(r * (high - low + 1) + low).
// A high bound of 0 below the low bound gives 0 without a draw's influence.
inline int32_t Random(Rng& rng, double low, double high) {
  const double r = rng.Next();
  if (high == 0 && high < low) return 0;
  return num::FloorLong(r * (high - low + 1) + low);
}
// -1 or 1.
int32_t RndSign(Rng& rng);
// The mean of 50 Random(low, high) draws, rounded half to even.
int32_t BellRandom(Rng& rng, double low, double high);
