#include "common/geometry.h"

#include <cmath>

float AngleTo(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  // Screen y turned upward, so the angle is anticlockwise as seen.
  const double dx = static_cast<double>(x2) - static_cast<double>(x1);
  const double dy = static_cast<double>(y1) - static_cast<double>(y2);
  if (dx == 0) {
    if (dy > 0) return static_cast<float>(kHalfPiApprox);
    if (dy < 0) return static_cast<float>(-kHalfPiApprox);
    return 0.0f;
  }
  double a = std::atan(dy / dx);
  if (dx < 0) a += kPiApprox;
  return static_cast<float>(a);
}

float NormAngle(float a) {
  if (!std::isfinite(a)) return 0.0f;
  // A huge angle would take millions of steps; fold it in one go first.
  if (a > 1000.0f || a < -1000.0f) a = static_cast<float>(std::fmod(static_cast<double>(a), kTwoPiApprox));
  while (a < 0) a = static_cast<float>(a + kTwoPiApprox);
  while (a > kTwoPiApprox) a = static_cast<float>(a - kTwoPiApprox);
  return a;
}

float AngleDiff(float a, float b) {
  double x = static_cast<double>(a) - static_cast<double>(b);
  if (x > kPiApprox) x -= kTwoPiApprox;
  if (x < -kPiApprox) x += kTwoPiApprox;
  return static_cast<float>(x);
}
