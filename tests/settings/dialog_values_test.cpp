// The settings dialog's arithmetic without widgets: typed numbers, field sizes,
// the F1 preset, the multiplier's label and the light preview.
#include "settings/dialog_values.h"

#include <gtest/gtest.h>

#include "common/numeric.h"
#include "common/settings_rec.h"

namespace {

// Each text is read at two widths. 70000 stops at 32767 as a short and stays 70000 as a long, and
// 1e400, too large even for a double, lands on each type's largest value. Halves go to the even
// neighbour, so 2.5 gives 2 and 3.5 gives 4. Text after the number is ignored, and text without a
// number gives 0.
TEST(TypedNumbers, SixteenBitFieldsSaturateInsteadOfWrapping) {
  struct Case {
    const char* text;
    int16_t shortValue;
    int32_t longValue;
  } cases[] = {
      {"42", 42, 42},         {" 2.5", 2, 2},        {"3.5xyz", 4, 4},           {"abc", 0, 0},
      {"", 0, 0},             {"70000", 32767, 70000}, {"-70000", -32768, -70000}, {"1e400", 32767, INT32_MAX},
      {"-9999999999", -32768, INT32_MIN},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TypedShort(c.text), c.shortValue) << c.text;
    EXPECT_EQ(TypedLong(c.text), c.longValue) << c.text;
  }
}

TEST(NumberForms, PlainAndWithALeadingBlank) {
  EXPECT_EQ(PlainNumber(0.6f), "0.6");
  EXPECT_EQ(PlainNumber(20), "20");
  // Negative zero must lose its sign, or the box would show "-0".
  EXPECT_EQ(PlainNumber(-0.0), "0");
  // The blank stands where a minus sign would be, so 1.5 gets one and -2 does not.
  EXPECT_EQ(BlankNumber(1.5), " 1.5");
  EXPECT_EQ(BlankNumber(-2), "-2");
}

TEST(FieldSize, StepsAndRegionScaling) {
  SettRec s;
  s.Species[0].dnafile = "a.txt";
  s.Species[0].RegLeft = 100, s.Species[0].RegTop = 200, s.Species[0].RegRight = 1000, s.Species[0].RegBottom = 3000;
  s.FieldW = 16000;
  // Going from 16000 to 32000 doubles the width, so each region edge doubles with it: 100 becomes
  // 200 and 3000 becomes 6000.
  FieldSizeChange(s, 4);
  EXPECT_EQ(s.FieldW, 32000);
  EXPECT_EQ(s.FieldH, 24000);
  EXPECT_EQ(s.FieldStep, 4);
  // Both axes follow the width's ratio.
  EXPECT_EQ(s.Species[0].RegLeft, 200);
  EXPECT_EQ(s.Species[0].RegTop, 400);
  EXPECT_EQ(s.Species[0].RegRight, 2000);
  EXPECT_EQ(s.Species[0].RegBottom, 6000);
  FieldSizeChange(s, 1);
  EXPECT_EQ(s.FieldW, 9327);
  EXPECT_EQ(s.FieldH, 6928);

  // A record without a width is never divided by it.
  SettRec z;
  z.Species[0].dnafile = "a.txt";
  z.Species[0].RegRight = 500;
  // The new size is still applied when the old width is zero. Only the scaling of the region is
  // skipped, so its right edge stays at 500.
  FieldSizeChange(z, 2);
  EXPECT_EQ(z.FieldW, 16000);
  EXPECT_EQ(z.Species[0].RegRight, 500);
}

TEST(F1Preset, SetsTheContestConditionsAndUnblocksEverySpecies) {
  SettRec s;
  s.SpeciesCount = 3;
  for (int k = 0; k < 3; ++k) s.Species[k].dnafile = "x.txt";
  // The first and last of the three species are blocked, so the preset has to reach both ends of
  // the list.
  s.Species[0].Blocked = num::kTrue;
  s.Species[2].Blocked = num::kTrue;
  // These are switched on beforehand so that the zeros checked below can only come from the
  // preset.
  s.CorpsesOn = s.DayCycleOn = s.PondActive = num::kTrue;
  ApplyF1Preset(s);
  EXPECT_EQ(s.F1Rules, num::kTrue);
  EXPECT_EQ(s.FieldW, 9237);
  EXPECT_EQ(s.FieldH, 6928);
  EXPECT_EQ(s.FieldStep, 1);
  EXPECT_EQ(s.CorpsesOn, 0);
  EXPECT_EQ(s.DayCycleOn, 0);
  EXPECT_EQ(s.PondActive, 0);
  EXPECT_EQ(s.Toroidal, num::kTrue);
  EXPECT_FLOAT_EQ(s.CostChem, 2);
  EXPECT_FLOAT_EQ(s.CostCond, 0.004f);
  EXPECT_FLOAT_EQ(s.CostStore, 0.04f);
  EXPECT_FLOAT_EQ(s.CostMove, 0.5f);
  EXPECT_FLOAT_EQ(s.Friction, 1);
  EXPECT_EQ(s.VegFeed, 40);
  EXPECT_EQ(s.VegPopCap, 25);
  EXPECT_EQ(s.VegMin, 10);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(s.Species[k].Blocked, 0) << k;
}

// The slider is the power of two: 16 is 2^4 and gives 4, 0.03125 is 2^-5 and gives -5. A factor of
// 1000 leaves the slider at its end, 5, while the label still shows the true value. Zero has no
// logarithm and is treated as 1.
TEST(MutationMultiplier, SliderAndLabel) {
  struct Case {
    float factor;
    int slider;
    const char* label;
  } cases[] = {
      {16, 4, " 16 X"}, {32, 5, " 32 X"}, {0.03125f, -5, "1/ 32 X"}, {1, 0, "1/ 1 X"},
      {0.125f, -3, "1/ 8 X"}, {4, 2, " 4 X"}, {1000, 5, " 1000 X"}, {0, 0, "1/ 1 X"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MutSliderOf(c.factor), c.slider) << c.factor;
    EXPECT_EQ(MutLabel(c.factor), c.label) << c.factor;
  }
}

TEST(LightPreview, BrightAtTheSurfaceAndEvenWithoutGradient) {
  const auto c = LightStrataColours(100, 1, 12000, 40);
  EXPECT_EQ(c[0], 255 * 256 + 255 * 65536);  // L(0) = 2.75: full cyan
  // Without a gradient the depth has no influence, and 20 / 40 = 0.5 gives 128 in both the green
  // and the blue byte.
  const auto flat = LightStrataColours(20, 0, 12000, 40);  // every layer I / E = 0.5
  for (int32_t v : flat) EXPECT_EQ(v, flat[0]);
  EXPECT_EQ(flat[0], 128 * 256 + 128 * 65536);
  const auto deep = LightStrataColours(30, 3, 12000, 40);
  EXPECT_LT(deep[15] & 0xFF00, deep[0] & 0xFF00);  // darker with depth
}

}  // namespace
