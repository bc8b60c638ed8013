// The arithmetic rules of the world in one place: round half to even, saturating
// conversions that never turn a NaN or an out-of-range real into an integer, and
// the DNA's clamp at -32000..32000.
#pragma once
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace num {

inline constexpr int kDnaMax = 32000;

// Nearest integer, halves to even (the process never changes the rounding mode).
inline double RoundEven(double v) { return std::nearbyint(v); }

// Round half to even, then saturate into [lo, hi]; NaN gives 0.
inline int64_t RoundClamp(double v, int64_t lo, int64_t hi) {
#if defined(__SSE2__)
  // The conversion instruction rounds in the current mode, as nearbyint does, and
  // the process never changes it: within 32 bits one instruction, where nearbyint
  // is a call. The conversions of a cycle run many times per robot.
  if (lo >= INT32_MIN && hi <= INT32_MAX && std::fabs(v) < 2147483647.0) {
    const int64_t r = _mm_cvtsd_si32(_mm_set_sd(v));
    return r <= lo ? lo : (r >= hi ? hi : r);
  }
#endif
  if (std::isnan(v)) return 0;
  double r = std::nearbyint(v);
  if (r <= static_cast<double>(lo)) return lo;
  if (r >= static_cast<double>(hi)) return hi;
  return static_cast<int64_t>(r);
}

// Whole part rounded down, saturated; NaN gives 0.
inline int64_t FloorClamp(double v, int64_t lo, int64_t hi) {
  if (std::isnan(v)) return 0;
  double r = std::floor(v);
  if (r <= static_cast<double>(lo)) return lo;
  if (r >= static_cast<double>(hi)) return hi;
  return static_cast<int64_t>(r);
}

// Positions stay within this distance of the origin: the difference of two of them,
// or one plus a body's reach, then always fits 32 bits.
inline constexpr int32_t kMaxCoord = 1000000000;

// To a 16-bit integer, rounded half to even and saturated at the 16-bit range.
inline int16_t ToShort(double v) { return static_cast<int16_t>(RoundClamp(v, INT16_MIN, INT16_MAX)); }
// To a 32-bit integer, rounded half to even and saturated.
inline int32_t ToLong(double v) { return static_cast<int32_t>(RoundClamp(v, INT32_MIN, INT32_MAX)); }
// A position, rounded half to even and held to +-kMaxCoord.
inline int32_t ToCoord(double v) { return static_cast<int32_t>(RoundClamp(v, -kMaxCoord, kMaxCoord)); }
// Rounded half to even and clamped to the DNA range -32000..32000.
inline int16_t ToDna(double v) { return static_cast<int16_t>(RoundClamp(v, -kDnaMax, kDnaMax)); }
// Whole part (rounded down) clamped to the DNA range.
inline int16_t FloorDna(double v) { return static_cast<int16_t>(FloorClamp(v, -kDnaMax, kDnaMax)); }
// Whole part (rounded down) saturated at 32 bits.
inline int32_t FloorLong(double v) { return static_cast<int32_t>(FloorClamp(v, INT32_MIN, INT32_MAX)); }

// Integer clamp into the DNA range.
inline int16_t SatDna(int64_t v) {
  return static_cast<int16_t>(v < -kDnaMax ? -kDnaMax : (v > kDnaMax ? kDnaMax : v));
}

// Integer clamp into the 32-bit range: a sum of two 32-bit values cannot wrap.
inline int32_t SatLong(int64_t v) {
  return static_cast<int32_t>(v < INT32_MIN ? INT32_MIN : (v > INT32_MAX ? INT32_MAX : v));
}

// Integer clamp into the coordinate range (-kMaxCoord..kMaxCoord), where positions can
// still be computed with.
inline int32_t SatCoord(int64_t v) {
  return static_cast<int32_t>(v < -kMaxCoord ? -kMaxCoord : (v > kMaxCoord ? kMaxCoord : v));
}

// A counter one up. A file can bring any value, so past the 32-bit limit it
// starts again at restart instead of overflowing.
inline int32_t CountUp(int32_t v, int32_t restart = 0) { return v == INT32_MAX ? restart : v + 1; }

// A finite value, or the fallback when v is NaN or infinite.
inline float Finite(float v, float fallback = 0.0f) { return std::isfinite(v) ? v : fallback; }
inline double Finite(double v, double fallback = 0.0) { return std::isfinite(v) ? v : fallback; }

// Flags are stored as -1 (true) and 0 (false).
inline constexpr int16_t kTrue = -1;
inline constexpr int16_t kFalse = 0;
inline int16_t Flag(bool b) { return b ? kTrue : kFalse; }

}  // namespace num
