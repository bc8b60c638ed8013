#include "world/eye_sight.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <limits>
#include <random>
#include <vector>

namespace {

using namespace sight;

// The tables give the formula's distance for every squared distance they hold,
// and the formula itself beyond them.
TEST(EyeSight, DistanceEqualsTheFormulaForEverySquaredDistance) {
  int64_t bad = 0, firstBad = -1;
  for (int32_t D = 0; D < kTableD; ++D) {
    if (Distance(D) != DistanceFormula(D)) {
      if (firstBad < 0) firstBad = D;
      ++bad;
    }
  }
  EXPECT_EQ(bad, 0) << "first at D=" << firstBad;
  for (int32_t D : {kTableD, kTableD + 1, kTableD * 2, std::numeric_limits<int32_t>::max(), -1, -5000})
    EXPECT_EQ(Distance(D), DistanceFormula(D)) << D;
  // Near robots are not near in the eyes' distance: the Newton steps start far off.
  EXPECT_EQ(Distance(2), 80);
  EXPECT_EQ(Distance(1000 * 1000), 1000);
}

TEST(EyeSight, TablesByDistanceEqualTheFormulas) {
  for (int64_t u = 1; u <= kNear + 10; ++u) {
    const ByDistance at = AtDistance(u);
    EXPECT_EQ(std::bit_cast<uint64_t>(at.cone), std::bit_cast<uint64_t>(ConeHalfFormula(u))) << u;
    EXPECT_EQ(at.half, HalfWidthFormula(u)) << u;
    EXPECT_EQ(at.value, EyeValueFormula(u)) << u;
    EXPECT_EQ(EyeValue(u), EyeValueFormula(u)) << u;
  }
  // 300 / 200 is a half: it rounds to even.
  EXPECT_EQ(AtDistance(200).half, 2);
  EXPECT_EQ(AtDistance(600).half, 0);
}

// The bound the quick decisions rest on, over every offset an eye scan can meet.
TEST(EyeSight, QuickArcTangentStaysWithinItsBound) {
  double worst = 0;
  for (int dx = -kNear + 1; dx < kNear; ++dx) {
    if (dx == 0) continue;
    for (int dy = -kNear + 1; dy < kNear; ++dy) {
      const double e = std::fabs(QuickAtan(dx, dy) - std::atan(static_cast<double>(dy) / dx));
      if (e > worst) worst = e;
    }
  }
  EXPECT_LE(worst, kQuickAtanError / 4);
}

struct Probe {
  int64_t dx, dy;
  double a, cone;
};

// Counts the probes on which the quick test and the formula differ; reports the first.
struct Compare {
  int64_t probes = 0, differ = 0;
  void operator()(const Probe& p) {
    ++probes;
    int fast = 12345, ref = 12345;
    const bool vf = InCone(p.dx, p.dy, p.a, p.cone, &fast);
    const bool vr = InConeFormula(double(p.dx), double(p.dy), p.a, p.cone, &ref);
    if (vf == vr && (!vr || fast == ref)) return;
    if (differ++ == 0)
      ADD_FAILURE() << std::setprecision(17) << "at " << p.dx << "," << p.dy << " aim " << p.a << " cone "
                    << p.cone << ": " << vf << "/" << fast << " against " << vr << "/" << ref;
  }
};

// The bearing the formula works with, before its wrap against the aim.
double Bearing(double dx, double dy) {
  double b = std::atan(dy / dx);
  if (dx < 0) b += 3.141;
  if (dx >= 0 && b < 0) b += 6.282;
  return b;
}

// Values at, just beside and a little beyond x, where the quick path must give way.
std::vector<double> Around(double x) {
  std::vector<double> v = {x, std::nextafter(x, 0.0), std::nextafter(x, 10.0)};
  for (double d : {1e-12, 1e-9, 5e-8, 1e-7, 1.5e-7, 3e-7, 1e-6, 1e-4}) {
    v.push_back(x + d);
    v.push_back(x - d);
  }
  return v;
}

TEST(EyeSight, QuickConeTestAnswersAsTheFormulaEverywhere) {
  Compare ExpectSameAnswer;
  std::mt19937_64 rng(15);
  std::uniform_int_distribution<int> off(-kNear + 1, kNear - 1);
  std::uniform_real_distribution<float> aim(0.0f, 6.2832f);
  std::uniform_int_distribution<int32_t> dist(2, kTableD - 1);
  // Ordinary scans: aims as the robots hold them (single precision), cones of
  // real distances.
  for (int i = 0; i < 2000000; ++i)
    ExpectSameAnswer({off(rng), off(rng), aim(rng), AtDistance(Distance(dist(rng))).cone});
  // Every small offset against a spread of aims, wraps included.
  for (int dx = -60; dx <= 60; ++dx)
    for (int dy = -60; dy <= 60; ++dy)
      for (double a : {0.0, 0.3, 1.5705, 1.6, 2.35575, 2.4, 3.141, 4.71, 5.5, 6.28, 6.3, -0.5, 7.0})
        for (double cone : {0.5, 0.6, 2.0})
          if (dx != 0 || dy != 0) {
            ExpectSameAnswer({dx, dy, a, cone});
          }

  const std::vector<std::pair<int, int>> some = {{1, 0},    {-1, 0},   {0, 5},     {0, -5},  {7, 3},  {-7, 3},
                                                 {7, -3},   {-7, -3},  {1439, 1},  {1, 1439}, {-1439, -1},
                                                 {300, -299}, {-2, 1000}, {1000, 999}, {-640, 641}};
  for (auto [dx, dy] : some) {
    const double b = Bearing(dx, dy);
    for (double cone : {0.5, 0.583, 1.0, 2.0}) {
      // The aim that puts the robot exactly on either edge of the cone, and beside.
      for (double edge : {b - cone, b + cone, b - cone + 6.282, b + cone - 6.282})
        for (double a : Around(edge)) ExpectSameAnswer({dx, dy, a, cone});
      // The aims that put the offset on a half, where its rounding turns.
      for (int k = -3; k <= 3; ++k)
        for (double a : Around(b + (k + 0.5) / 5.0)) ExpectSameAnswer({dx, dy, a, cone});
      // The cone's edge itself at the robot's bearing from a fixed aim.
      for (double a : {0.0, 1.0, 3.0, 5.0})
        for (double c : Around(std::fabs(b - a))) ExpectSameAnswer({dx, dy, a, c});
    }
  }
  // The aims at which the bearing is wrapped.
  for (auto [dx, dy] : some)
    for (double a : {1.5705, 2.35575})
      for (double x : Around(a)) ExpectSameAnswer({dx, dy, x, 1.0});
  // Aims no robot should hold still get the formula's answer.
  for (double a : {std::nan(""), std::numeric_limits<double>::infinity(), -1e30, 1e30, 100.5})
    ExpectSameAnswer({10, 3, a, 1.0});
  EXPECT_EQ(ExpectSameAnswer.differ, 0) << "of " << ExpectSameAnswer.probes;
}

// The offsets whose bearing lies nearest the two wrap points, where the quick arc
// tangent alone might not tell the side. (No integer offset in reach comes within
// 1e-4 of either: a bearing of 2.35575 needs dy / dx = -0.99955, and 1.5705 a
// steeper slope than the range holds.)
TEST(EyeSight, QuickConeTestAnswersAsTheFormulaAtTheWraps) {
  Compare ExpectSameAnswer;
  std::vector<std::pair<int64_t, int64_t>> offsets;
  for (int dx = -kNear + 1; dx < kNear; ++dx) {
    if (dx == 0) continue;
    for (int dy = -kNear + 1; dy < kNear; ++dy) {
      const double b = Bearing(dx, dy);
      if (std::fabs(b - 2.35575) < 1e-3 || std::fabs(b - 1.5705) < 1e-3) offsets.push_back({dx, dy});
    }
  }
  EXPECT_GT(offsets.size(), 10u);  // the table does reach the wraps
  for (auto [dx, dy] : offsets) {
    const double b = Bearing(double(dx), double(dy));
    for (double a : {0.0, 1.0, 1.57, 2.36, 3.0, 4.0, 5.0, 6.2})
      for (double cone : {0.5, 1.0, 2.5}) ExpectSameAnswer({dx, dy, a, cone});
    // The aims that put it on the cone's edge or an offset's half, wrapped or not.
    for (double a : {b - 0.5, b + 0.5, b - 6.282 + 0.5, b + 6.282 - 0.5, b + 0.1, b - 0.1})
      for (double x : Around(a)) ExpectSameAnswer({dx, dy, x, 0.5});
  }
  EXPECT_EQ(ExpectSameAnswer.differ, 0) << "of " << ExpectSameAnswer.probes;
}

}  // namespace
