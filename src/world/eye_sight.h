// The arithmetic of one robot looking at another: the eyes' distance, whether the
// bearing falls within the cone, and on which eye. Each comes as the formula and
// as a quicker form that gives the same answer for every input, bit for bit: the
// distance and what follows from it come from tables, and the bearing from a
// polynomial arc tangent wherever its error cannot change a decision, with the
// formula taking over near one.
#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

namespace sight {

// Squared distances below kTableD (the eye range squared) have their distance,
// cone width, half width and eye value in tables.
inline constexpr int kNear = 1440;
inline constexpr int32_t kTableD = kNear * kNear;

// The eyes' distance of squared distance D: two Newton steps toward its square
// root from a fixed start, each rounded half to even.
int64_t DistanceFormula(double D);
// Half the cone's width at distance u >= 1, in radians.
double ConeHalfFormula(int64_t u);
// How many eyes to each side of the middle one a robot at distance u >= 1 covers.
int16_t HalfWidthFormula(int64_t u);
// The eye value of a robot at distance u >= 1: nearer is larger.
int16_t EyeValueFormula(int64_t u);

// Whether a robot at (dx, dy) from the looker (dy upward positive), which
// aims at a, lies within the cone of half-width cone; when it does, offset becomes
// the eye it falls on, relative to the middle one.
bool InConeFormula(double dx, double dy, double a, double cone, int* offset);

// What the eyes make of each distance up to that of the largest table D.
struct ByDistance {
  double cone;
  int16_t half, value;
};
struct Tables {
  static constexpr int kBucketShift = 8;
  std::vector<uint16_t> bucketFirst;  // the distance at D = bucket << kBucketShift
  std::vector<int32_t> start;         // start[u]: the least D whose distance is u or more
  std::vector<ByDistance> byU;        // by distance, 1..maxU
  int64_t maxU = 0;                   // the distance of kTableD - 1
};
// Built before main from the formulas.
extern const Tables gTables;

// DistanceFormula(D) for an integer D, from the tables below kTableD.
inline int64_t Distance(int32_t D) {
  if (D < 0 || D >= kTableD) return DistanceFormula(D);
  const Tables& t = gTables;
  int64_t u = t.bucketFirst[static_cast<uint32_t>(D) >> Tables::kBucketShift];
  while (t.start[u + 1] <= D) ++u;  // start[maxU + 1] lies beyond every table D
  return u;
}
// The cone, half width and eye value of distance u >= 1.
inline ByDistance AtDistance(int64_t u) {
  if (u >= 1 && u <= gTables.maxU) return gTables.byU[u];
  return {ConeHalfFormula(u), HalfWidthFormula(u), EyeValueFormula(u)};
}
// AtDistance(u).value.
inline int16_t EyeValue(int64_t u) {
  return u >= 1 && u <= gTables.maxU ? gTables.byU[u].value : EyeValueFormula(u);
}

// std::atan(dy / dx) to within kQuickAtanError, for dx != 0 and any dy; its test
// checks the bound on every pair of integers of magnitude below kNear.
inline constexpr double kQuickAtanError = 1e-7;
inline double QuickAtan(double dx, double dy) {
  const double ax = std::fabs(dx), ay = std::fabs(dy);
  const bool steep = ay > ax;
  const double z = steep ? ax / ay : ay / ax;  // in [0, 1]
  const double z2 = z * z;
  // An odd polynomial for atan on [0, 1], its error below 1.4e-8.
  double p = 0.0028662257;
  p = p * z2 - 0.0161657367;
  p = p * z2 + 0.0429096138;
  p = p * z2 - 0.0752896400;
  p = p * z2 + 0.1065626393;
  p = p * z2 - 0.1420889944;
  p = p * z2 + 0.1999355085;
  p = p * z2 - 0.3333314528;
  p = p * z2 + 1.0;
  p *= z;
  const double t = steep ? 1.5707963267948966 - p : p;
  return (dx < 0) != (dy < 0) ? -t : t;
}

// The same answer as InConeFormula for every input, the offsets given as integers.
inline bool InCone(int64_t ix, int64_t iy, double a, double cone, int* offset) {
  const double dx = static_cast<double>(ix), dy = static_cast<double>(iy);
  // Bounds the gap between a value below and the formula's: the arc tangent's
  // error plus the roundings of the few sums after it.
  constexpr double kSlack = kQuickAtanError + 1e-12;
  constexpr uint64_t kSpan = 2 * kNear - 1;  // -kNear < i < kNear, as unsigned i + kNear - 1 < kSpan
  if (!(ix != 0 && static_cast<uint64_t>(ix + kNear - 1) < kSpan && static_cast<uint64_t>(iy + kNear - 1) < kSpan &&
        std::fabs(a) <= 100 && cone <= 1000))
    return InConeFormula(dx, dy, a, cone, offset);
  double b = QuickAtan(dx, dy);
  if (dx < 0) b += 3.141;
  if (dx > 0 && dy < 0) b += 6.282;  // the formula's b < 0, decided by the signs
  double aim = a;
  if (a < 1.5705) {
    if (std::fabs(b - 2.35575) <= kSlack) return InConeFormula(dx, dy, a, cone, offset);
    if (b > 2.35575) b -= 6.282;
  }
  if (a > 2.35575) {
    if (std::fabs(b - 1.5705) <= kSlack) return InConeFormula(dx, dy, a, cone, offset);
    if (b < 1.5705) aim -= 6.282;
  }
  const double diff = b - aim;
  const double ad = std::fabs(diff);
  if (std::fabs(ad - cone) <= kSlack) return InConeFormula(dx, dy, a, cone, offset);
  if (!(ad < cone)) return false;
  // Rounded to the nearest integer (|x| < 2^51, the default rounding mode); near
  // a half the formula's rounding decides.
  const double x = -diff * 5.0;
  constexpr double kRound = 6755399441055744.0;  // 1.5 * 2^52
  const double r = (x + kRound) - kRound;
  if (std::fabs(x - r) >= 0.5 - 5 * kSlack - 1e-12) return InConeFormula(dx, dy, a, cone, offset);
  *offset = static_cast<int>(r);
  return true;
}

}  // namespace sight
