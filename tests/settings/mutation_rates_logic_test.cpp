/*
 * Checks the arithmetic behind the mutation rates, which passes from box to box as text. A rate of
 * N means one chance in N, and 0 means switched off. Group results feed further groups: 1250 and
 * three times 1667 combine into 385, which is then repeated over a number of tries to give the
 * chance per reproduction. Where no chance is left the functions return no value, so the box keeps
 * its text. The last test covers three sliders that share a sum of 99.
 */
#include "settings/mutation_rates_logic.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace mutrates;

TEST(MutationRatesLogic, OkLimitsEveryBoxAndRoundsHalvesToEven) {
  struct Case {
    const char* text;
    int32_t rate;
    const char* shown;
  };
  const Case cases[] = {
      {"3000000000", 2000000000, "2000000000"},
      {"-5", 0, "0"},
      {"12.5", 12, "12.5"},
      {"13.5", 14, "13.5"},
      {"abc", 0, "abc"},
      {"1e999", 2000000000, "2000000000"},
      {"-1e999", 0, "0"},
      {" 250 per cycle", 250, " 250 per cycle"},
      {"2000000000", 2000000000, "2000000000"},
  };
  for (const Case& c : cases) {
    // OkRate may rewrite the text it is given, so it gets a copy. It does so only when a limit
    // applies: "-5" turns into "0", but "12.5" stays on show although the rate used is 12.
    std::string text = c.text;
    EXPECT_EQ(OkRate(text), c.rate) << c.text;
    EXPECT_EQ(text, c.shown) << c.text;
  }
}

TEST(MutationRatesLogic, MultiplyNowTakesTheWholePart) {
  struct Case {
    const char* text;
    double factor;
    const char* out;
  };
  // The product is cut, not rounded: 5 * 0.5 = 2.5 gives 2. The limits of OkRate do not apply
  // here, so -7 and 4000000000 pass. An overflowing text times 0 must give 0 and not a NaN.
  const Case cases[] = {
      {"5000", 2, "10000"}, {"5", 0.5, "2"},      {"5000", 0, "0"},  {"x", 3, "0"},
      {"7", -1, "-7"},      {"1e999", 0, "0"},  {"2000000000", 2, "4000000000"},
  };
  for (const Case& c : cases) EXPECT_EQ(MultipliedText(c.text, c.factor), c.out) << c.text << " * " << c.factor;
}

TEST(MutationRatesLogic, RepeatIsClosedFormAndNeedsAWholeTry) {
  // This is the chance of at least one hit in n tries, 1 - (1 - p)^n, here 1 - 0.5 * 0.5 = 0.75.
  EXPECT_FLOAT_EQ(ProbOrRepeat(0.5f, 2), 0.75f);
  EXPECT_FLOAT_EQ(ProbOrRepeat(0.1f, 1), 0.1f);
  EXPECT_EQ(ProbOrRepeat(0.1f, 0), 0.0f);
  EXPECT_EQ(ProbOrRepeat(0.1f, 0.4), 0.0f);  // rounds to no try
  EXPECT_EQ(ProbOrRepeat(0.1f, -20), 0.0f);
  // A count no loop could run still answers at once.
  EXPECT_FLOAT_EQ(ProbOrRepeat(1e-9f, 2e9), static_cast<float>(1 - std::exp(-2.0)));
  // Agrees with repeated or-ing.
  float r = 0;
  for (int i = 0; i < 200; ++i) r = ProbOr(1.0f / 385, r);
  EXPECT_NEAR(ProbOrRepeat(1.0f / 385, 200), r, 1e-5);
}

TEST(MutationRatesLogic, DerivedChancesOfTheDesignRates) {
  EXPECT_EQ(GroupChance({"5000", "5000", "5000", "5000"}), "1250");
  EXPECT_EQ(GroupChance({"5000", "5000", "5000"}), "1667");
  EXPECT_EQ(GroupChance({"1250", "1667", "1667", "1667"}), "385");
  const auto perRepro = ReproductionChance("385", "200");
  ASSERT_TRUE(perRepro);
  // 1 - (384/385)^200 is about 0.4056, and one divided by that is 2.4657, so the result is again a
  // "one in N" figure.
  EXPECT_NEAR(std::stod(*perRepro), 2.4657, 1e-3);
  EXPECT_LE(perRepro->size(), 9u);  // seven significant digits at most
}

TEST(MutationRatesLogic, OperatorsSwitchedOffDropOut) {
  // A box with 0 or without a number adds no chance. Two rates of 100 beside "abc" give 1 - 0.99^2
  // = 0.0199, which is one in 50.
  EXPECT_EQ(GroupChance({"0", "5000", "0", "0"}), "5000");
  EXPECT_EQ(GroupChance({"abc", "100", "100"}), "50");
  // Nothing left to divide: the box keeps its text.
  EXPECT_EQ(GroupChance({"0", "0", "0", "0"}), std::nullopt);
  EXPECT_EQ(GroupChance({"", "x", "0"}), std::nullopt);
  EXPECT_EQ(ReproductionChance("385", "0"), std::nullopt);
  EXPECT_EQ(ReproductionChance("0", "200"), std::nullopt);
}

TEST(MutationRatesLogic, SlidersKeepSummingTo99WithinTheirRange) {
  struct Case {
    Sliders remembered;
    int clicked;
    int16_t value;
    Sliders out;
  };
  // Half of the move, d, is taken from one other slider, and the last one gets what is missing to
  // 99. Moving the first from 34 to 40 gives d = 3, so the third is 33 - 3 = 30 and the second 99
  // - 40 - 30 = 29.
  const Case cases[] = {
      {{34, 33, 33}, 0, 40, {40, 29, 30}},  // d = 3 comes out of the third
      {{34, 33, 33}, 0, 35, {35, 32, 32}},  // d = 0.5: round(32.5) = 32
      {{34, 33, 33}, 1, 43, {28, 43, 28}},  // the second gives way through the third too
      {{34, 33, 33}, 2, 23, {39, 37, 23}},  // the third through the first
      {{34, 33, 33}, 0, 34, {34, 33, 33}},  // not moved: nothing happens
      {{34, 33, 33}, 0, 98, {97, 1, 1}},    // room is left for the other two
      {{1, 1, 97}, 2, 1, {49, 49, 1}},
      {{97, 1, 1}, 0, 1, {1, 49, 49}},
  };
  for (const Case& c : cases) {
    const Sliders s = SliderBalance(c.remembered, c.clicked, c.value);
    EXPECT_EQ(s, c.out) << "slider " << c.clicked << " to " << c.value;
  }
  // Every move from every start keeps the rule's promises.
  for (int a = 1; a <= 97; a += 6)
    for (int b = 1; a + b <= 98; b += 7)
      for (int clicked = 0; clicked < 3; ++clicked)
        for (int v = 1; v <= 98; v += 5) {
          // The third value completes the sum to 99 and is at least 1, because the loops keep a +
          // b at 98 or less.
          const Sliders start = {static_cast<int16_t>(a), static_cast<int16_t>(b), static_cast<int16_t>(99 - a - b)};
          const Sliders s = SliderBalance(start, clicked, static_cast<int16_t>(v));
          if (s == start) continue;
          ASSERT_EQ(s[0] + s[1] + s[2], 99);
          for (int16_t x : s) ASSERT_TRUE(x >= kSliderMin && x <= kSliderMax) << a << " " << b << " " << v;
        }
}

}  // namespace
