#include "common/numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

// The rule as written: round half to even with nearbyint, then saturate.
int64_t Reference(double v, int64_t lo, int64_t hi) {
  if (std::isnan(v)) return 0;
  const double r = std::nearbyint(v);
  if (r <= static_cast<double>(lo)) return lo;
  if (r >= static_cast<double>(hi)) return hi;
  return static_cast<int64_t>(r);
}

}  // namespace

// The quick conversion within 32 bits gives the rule's result for halves of either
// sign, both zeros, the edges of the 32-bit and 16-bit ranges and beyond them, NaN
// and infinities, and a million random values of every scale.
TEST(RoundClamp, SameAsNearbyintThenSaturate) {
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<double> values = {0.0, -0.0, 0.5, -0.5, 1.5, -1.5, 2.5, -2.5, 0.49999999999999994, -0.49999999999999994,
                                32767.5, -32768.5, 32766.5, -32767.5, 32000.5, -32000.5, 2147483646.5, -2147483646.5,
                                2147483647.0, -2147483647.0, 2147483647.5, -2147483648.5, 2147483648.0, -2147483649.0,
                                1e15, -1e15, 4503599627370497.0, inf, -inf, std::nan("")};
  std::mt19937_64 gen(7);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::uniform_int_distribution<int> scale(0, 40);
  for (int i = 0; i < 1000000; ++i) values.push_back(unit(gen) * std::ldexp(1.0, scale(gen)));
  for (int k = -70000; k <= 70000; ++k) values.push_back(k * 0.5);
  const int64_t ranges[][2] = {{INT16_MIN, INT16_MAX}, {INT32_MIN, INT32_MAX}, {-32000, 32000}, {1, INT32_MAX},
                               {0, 255}, {-5, 5}, {-1000000000, 1000000000}, {INT64_MIN, INT64_MAX}};
  for (const auto& r : ranges)
    for (double v : values) ASSERT_EQ(num::RoundClamp(v, r[0], r[1]), Reference(v, r[0], r[1])) << v << " in " << r[0] << ".." << r[1];
}

// The two integer clamps keep their own ranges: a sum past 32 bits saturates at the
// 32-bit edge, a coordinate at the field's outermost position.
TEST(IntegerClamps, SaturateAtTheirOwnEdges) {
  const struct {
    int64_t v;
    int32_t asLong, asCoord;
  } cases[] = {{0, 0, 0},
               {-7, -7, -7},
               {int64_t{num::kMaxCoord} + 1, num::kMaxCoord + 1, num::kMaxCoord},
               {-int64_t{num::kMaxCoord} - 1, -num::kMaxCoord - 1, -num::kMaxCoord},
               {int64_t{INT32_MAX} + 1, INT32_MAX, num::kMaxCoord},
               {int64_t{INT32_MIN} - 1, INT32_MIN, -num::kMaxCoord},
               {INT64_MAX, INT32_MAX, num::kMaxCoord},
               {INT64_MIN, INT32_MIN, -num::kMaxCoord}};
  for (const auto& c : cases) {
    EXPECT_EQ(num::SatLong(c.v), c.asLong) << c.v;
    EXPECT_EQ(num::SatCoord(c.v), c.asCoord) << c.v;
  }
}
