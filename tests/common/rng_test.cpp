/*
 * Checks the random helpers by bounds, frequencies and repeatability, and the numeric conversions
 * by fixed values. The seeds are fixed, so a failure repeats on the next run.
 */
#include <gtest/gtest.h>

#include <map>

#include "common/numeric.h"
#include "common/rng.h"

TEST(Random, BoundsAndDegenerateRanges) {
  Rng rng(7);
  for (int i = 0; i < 2000; ++i) {
    EXPECT_EQ(Random(rng, 1, 1), 1);
    EXPECT_EQ(Random(rng, 0, 0), 0);
    EXPECT_EQ(Random(rng, 5, 0), 0);
    int32_t v = Random(rng, -3, 4);
    EXPECT_GE(v, -3);
    EXPECT_LE(v, 4);
    int32_t rev = Random(rng, 0, -5);  // reversed range with a non-zero high bound
    // A reversed range stops short of its second bound: from 0 to -5 the lowest result allowed is
    // -4.
    EXPECT_GE(rev, -4);
    EXPECT_LE(rev, 0);
    int32_t s = RndSign(rng);
    EXPECT_TRUE(s == 1 || s == -1);
  }
}

TEST(Random, OneChanceInNAndBellShape) {
  Rng rng(11);
  int ones = 0;
  const int n = 200000;
  for (int i = 0; i < n; ++i) ones += Random(rng, 1, 10) == 1;
  // The standard deviation of this share is about 0.0007, so the tolerance is some seven times
  // that.
  EXPECT_NEAR(ones / double(n), 0.1, 0.005);

  std::map<int, int> hist;
  for (int i = 0; i < 20000; ++i) {
    int v = BellRandom(rng, -10, 10);
    ASSERT_GE(v, -10);
    ASSERT_LE(v, 10);
    hist[v]++;
  }
  int mode = 0, best = 0;
  for (auto [v, c] : hist)
    if (c > best) best = c, mode = v;
  EXPECT_EQ(mode, 0);
}

TEST(Random, SameSeedSameSequence) {
  Rng a(123), b(123), c(124);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    float x = a.Next();
    EXPECT_EQ(x, b.Next());
    EXPECT_GE(x, 0.0f);
    EXPECT_LT(x, 1.0f);
    // Two seeds may agree on single draws; one difference in 100 is enough.
    differs |= x != c.Next();
  }
  EXPECT_TRUE(differs);
}

TEST(Numeric, RoundingIsHalfToEvenAndConversionsSaturate) {
  EXPECT_EQ(num::ToShort(2.5), 2);
  EXPECT_EQ(num::ToShort(3.5), 4);
  EXPECT_EQ(num::ToShort(-2.5), -2);
  EXPECT_EQ(num::ToShort(1e9), 32767);
  EXPECT_EQ(num::ToShort(-1e9), -32768);
  EXPECT_EQ(num::ToShort(std::nan("")), 0);
  EXPECT_EQ(num::ToLong(INFINITY), INT32_MAX);
  // The Dna conversions stop at 32000 and -32000, inside the 16-bit limits that ToShort saturates
  // to.
  EXPECT_EQ(num::ToDna(40000), 32000);
  EXPECT_EQ(num::FloorDna(-1.5), -2);
  EXPECT_EQ(num::SatDna(-70000), -32000);
}
