/*
 * Expands one seed into the generator's two state words and builds sign and bell-shaped draws on
 * Random, using one draw and fifty.
 */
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
  // From an all-zero state Next would return 0 forever.
  if (s_[0] == 0 && s_[1] == 0) s_[1] = 1;
}

int32_t RndSign(Rng& rng) { return Random(rng, 0, 1) == 1 ? 1 : -1; }

int32_t BellRandom(Rng& rng, double low, double high) {
  double sum = 0;
  for (int i = 0; i < 50; ++i) sum += Random(rng, low, high);
  return num::ToLong(sum / 50.0);
}
