// cos and sin of an angle of robot n, computed once per change of the angle: the
// cache holds the values of the last angle asked for, which for the aim is the
// same one cycle after cycle while a robot does not turn.
#pragma once
#include <bit>
#include <cmath>
#include <cstdint>

#include "world/world_state.h"

struct TrigPair {
  double c, s;
};
struct TrigPairF {
  float c, s;
};

// std::cos and std::sin of static_cast<double>(a).
inline TrigPair TrigOf(World& w, int n, float a) {
  AimTrig& t = w.AimTrigs[n];
  const uint32_t b = std::bit_cast<uint32_t>(a);
  if (b != t.bitsD) {
    t.bitsD = b;
    t.cd = std::cos(static_cast<double>(a));
    t.sd = std::sin(static_cast<double>(a));
  }
  return {t.cd, t.sd};
}

// std::cos and std::sin of a in single precision.
inline TrigPairF TrigOfF(World& w, int n, float a) {
  AimTrig& t = w.AimTrigs[n];
  const uint32_t b = std::bit_cast<uint32_t>(a);
  if (b != t.bitsF) {
    t.bitsF = b;
    t.cf = std::cos(a);
    t.sf = std::sin(a);
  }
  return {t.cf, t.sf};
}
