// The one uniform generator of a world. Every random draw of the simulation goes
// through it, in the order the code makes them, so one seed gives one run.
#pragma once
#include <cstdint>

class Rng {
 public:
  explicit Rng(uint64_t seed = 1) { Seed(seed); }

  void Seed(uint64_t seed);

  // A uniform single-precision value r with 0 <= r < 1.
  float Next();

  // The raw state, for saving and restoring a generator exactly.
  uint64_t State(int i) const { return s_[i]; }
  void SetState(uint64_t a, uint64_t b) { s_[0] = a; s_[1] = b; }

 private:
  uint64_t s_[2];
};

// A uniform integer between two bounds inclusive: floor(r * (high - low + 1) + low).
// A high bound of 0 below the low bound gives 0 without a draw's influence.
int32_t Random(Rng& rng, double low, double high);
// -1 or 1.
int32_t RndSign(Rng& rng);
// The mean of 50 Random(low, high) draws, rounded half to even.
int32_t BellRandom(Rng& rng, double low, double high);
