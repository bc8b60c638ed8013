/*
 * Checks the angle helpers against fixed values in which a half turn is 3.141 and a full one
 * 6.282; expectations built from exact pi would miss the tolerances.
 */
#include <gtest/gtest.h>

#include "common/geometry.h"

namespace {

TEST(Geometry, AngleToIsAnticlockwiseOnAScreen) {
  EXPECT_FLOAT_EQ(AngleTo(0, 0, 10, 0), 0.0f);
  EXPECT_FLOAT_EQ(AngleTo(0, 0, 0, -10), 1.5705f);  // up the screen
  EXPECT_FLOAT_EQ(AngleTo(0, 0, 0, 10), -1.5705f);  // not folded
  EXPECT_FLOAT_EQ(AngleTo(5, 5, 5, 5), 0.0f);
  EXPECT_FLOAT_EQ(AngleTo(0, 0, -10, 0), 3.141f);
  EXPECT_NEAR(AngleTo(0, 0, -10, 10), 3.141 + 0.785398, 1e-5);  // atan(-1) + 3.141
  EXPECT_NEAR(AngleTo(0, 0, 10, -10), 0.785398, 1e-6);
}

TEST(Geometry, NormAngleAndAngleDiffFold) {
  EXPECT_NEAR(NormAngle(-1.5705f), 4.7115, 1e-5);
  EXPECT_NEAR(NormAngle(7.0f), 7.0 - 6.282, 1e-5);
  EXPECT_NEAR(NormAngle(-13.0f), -13.0 + 3 * 6.282, 1e-4);
  EXPECT_FLOAT_EQ(NormAngle(3.0f), 3.0f);
  EXPECT_FLOAT_EQ(NormAngle(std::numeric_limits<float>::quiet_NaN()), 0.0f);
  EXPECT_FLOAT_EQ(NormAngle(std::numeric_limits<float>::infinity()), 0.0f);
  // Floats near 1e9 lie 64 apart, so only the range is checked.
  const float big = NormAngle(1e9f);
  EXPECT_GE(big, 0.0f);
  EXPECT_LE(big, 6.282f);
  // The difference 5.5 is more than half a turn, so a full turn comes off: -0.782.
  EXPECT_NEAR(AngleDiff(6.0f, 0.5f), 5.5 - 6.282, 1e-5);
  EXPECT_NEAR(AngleDiff(0.5f, 6.0f), -5.5 + 6.282, 1e-5);
  EXPECT_FLOAT_EQ(AngleDiff(2.0f, 1.0f), 1.0f);
}

}  // namespace
