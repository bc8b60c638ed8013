/*
 * Turns a squared distance into a rounded one, derives the cone and eye values from that, and
 * tests a bearing against an aim. Build runs the distance formulas once to fill gTables, which the
 * header's lookups read. The formulas remain the fallback outside the tables' range.
 */
#include "world/eye_sight.h"

#include <climits>

#include "common/numeric.h"

namespace sight {

int64_t DistanceFormula(double D) {
  // D = 0 goes 320, 160, 80, so even touching robots are 80 apart.
  const int64_t o = num::RoundClamp(D / 1280.0 + 320.0, 1, INT32_MAX);
  const int64_t s = num::RoundClamp((o + D / o) * 0.5, 1, INT32_MAX);
  return num::RoundClamp((s + D / s) * 0.5, 1, INT32_MAX);
}

double ConeHalfFormula(int64_t u) { return 120.0 / u + 0.5; }
int16_t HalfWidthFormula(int64_t u) { return num::ToShort(300.0 / u); }
int16_t EyeValueFormula(int64_t u) { return num::ToShort((120.0 / u) * 100.0); }

bool InConeFormula(double dx, double dy, double a, double cone, int* offset) {
  double b;
  if (dx == 0) {
    b = dy > 0 ? 1.5705 : (dy < 0 ? -1.5705 : 0.0);
  } else {
    b = std::atan(dy / dx);
    if (dx < 0) b += 3.141;
  }
  if (dx >= 0 && b < 0) b += 6.282;
  // Brings both angles to the same side of the zero direction: aim 0.1 and bearing 6.2 compare as
  // 0.1 and -0.082. At most one of these two shifts applies.
  if (b > 2.35575 && a < 1.5705) b -= 6.282;
  if (a > 2.35575 && b < 1.5705) a -= 6.282;
  const double diff = b - a;
  // Negated so that a NaN difference counts as outside.
  if (!(std::fabs(diff) < cone)) return false;
  *offset = num::ToShort(-diff * 5.0);
  return true;
}

namespace {
Tables Build() {
  Tables t;
  // The distance grows with D one step at a time (its test checks every D of the
  // table), so each step's first D is found by bisection.
  t.maxU = DistanceFormula(kTableD - 1);
  t.start.assign(t.maxU + 2, 0);
  for (int64_t u = 1; u <= t.maxU; ++u) {
    int32_t lo = 0, hi = kTableD - 1;  // the answer lies in [lo, hi]
    while (lo < hi) {
      const int32_t mid = lo + (hi - lo) / 2;
      if (DistanceFormula(mid) >= u) hi = mid;
      else lo = mid + 1;
    }
    t.start[u] = lo;
  }
  // Ends the upward walk in Distance at the last real entry.
  t.start[t.maxU + 1] = INT32_MAX;
  t.bucketFirst.resize(((kTableD - 1) >> Tables::kBucketShift) + 1);
  for (size_t j = 0; j < t.bucketFirst.size(); ++j)
    t.bucketFirst[j] = static_cast<uint16_t>(DistanceFormula(static_cast<double>(j << Tables::kBucketShift)));
  t.byU.assign(t.maxU + 1, {});
  for (int64_t u = 1; u <= t.maxU; ++u) t.byU[u] = {ConeHalfFormula(u), HalfWidthFormula(u), EyeValueFormula(u)};
  return t;
}
}  // namespace

const Tables gTables = Build();

}  // namespace sight
