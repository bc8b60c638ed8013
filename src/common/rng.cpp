#include "common/rng.h"

#include "common/numeric.h"

namespace {
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}
}  // namespace

void Rng::Seed(uint64_t seed) {
  uint64_t x = seed;
  s_[0] = SplitMix(x);
  s_[1] = SplitMix(x);
  if (s_[0] == 0 && s_[1] == 0) s_[1] = 1;
}

// xoroshiro128+: fast, small state, and the high bits (the ones used) are good.
float Rng::Next() {
  const uint64_t s0 = s_[0];
  uint64_t s1 = s_[1];
  const uint64_t result = s0 + s1;
  s1 ^= s0;
  s_[0] = ((s0 << 24) | (s0 >> 40)) ^ s1 ^ (s1 << 16);
  s_[1] = (s1 << 37) | (s1 >> 27);
  // 24 bits fill a float's mantissa exactly, so the value is below 1.
  return static_cast<float>(result >> 40) * (1.0f / 16777216.0f);
}

int32_t Random(Rng& rng, double low, double high) {
  const double r = rng.Next();
  if (high == 0 && high < low) return 0;
  return num::FloorLong(r * (high - low + 1) + low);
}

int32_t RndSign(Rng& rng) { return Random(rng, 0, 1) == 1 ? 1 : -1; }

int32_t BellRandom(Rng& rng, double low, double high) {
  double sum = 0;
  for (int i = 0; i < 50; ++i) sum += Random(rng, low, high);
  return num::ToLong(sum / 50.0);
}
