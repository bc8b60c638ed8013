/*
 * Turns typed text into bounded numbers and numbers back into text, and applies field-size and
 * contest settings directly to the record it is given. Typed values pass through TypedNumber
 * first, so the narrowing conversions get a finite input. The multiplier and light functions only
 * compute from their arguments and leave the record alone.
 */
#include "settings/dialog_values.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/leading_number.h"
#include "common/numeric.h"
#include "common/settings_rec.h"

double TypedNumber(std::string_view text) {
  const double v = LeadingNumber(text);
  if (std::isnan(v)) return 0;
  // Infinite only when the text is absurdly long; the largest double keeps the sign
  // and saturates every conversion below.
  if (std::isinf(v)) return v > 0 ? 1e300 : -1e300;
  return v;
}

int16_t TypedShort(std::string_view text) { return num::ToShort(TypedNumber(text)); }
int32_t TypedLong(std::string_view text) { return num::ToLong(TypedNumber(text)); }

std::string PlainNumber(double v) {
  if (!std::isfinite(v)) v = 0;
  if (v == 0) v = 0;  // no "-0"
  char buf[40];
  // Seven digits: what a single-precision field holds, without its binary noise.
  std::snprintf(buf, sizeof buf, "%.7g", v);
  return buf;
}

std::string BlankNumber(double v) {
  std::string s = PlainNumber(v);
  return s[0] == '-' ? s : " " + s;
}

void FieldSizeOfStep(int step, int32_t& width, int32_t& height) {
  if (step == 1) {
    width = 9327;
    height = 6928;
  } else {
    width = step * 8000;
    height = step * 6000;
  }
}

void FieldSizeChange(SettRec& s, int step) {
  step = std::clamp(step, 1, 12);
  s.FieldStep = static_cast<int16_t>(step);
  // Must be read before the next call, which overwrites FieldW through its reference parameter.
  const int32_t w0 = s.FieldW;
  FieldSizeOfStep(step, s.FieldW, s.FieldH);
  // A record that never had a width has no scale to keep.
  if (w0 == 0) return;
  // Height edges use the width's ratio too. From step 1 to step 2 it is 16000 / 9327, about
  // 1.7155, so a right edge of 9327 becomes 16000.
  const float r = static_cast<float>(s.FieldW) / static_cast<float>(w0);
  const int n = SpeciesListLength(s);
  for (int k = 0; k < n; ++k) {
    SpeciesRec& sp = s.Species[k];
    sp.RegRight = num::ToLong(static_cast<double>(sp.RegRight * r));
    sp.RegBottom = num::ToLong(static_cast<double>(sp.RegBottom * r));
    sp.RegLeft = num::ToLong(static_cast<double>(sp.RegLeft * r));
    sp.RegTop = num::ToLong(static_cast<double>(sp.RegTop * r));
  }
}

void ApplyF1Preset(SettRec& s) {
  ApplyF1Values(s);
  // The stored count is bounded by the array's size, so a bad count cannot index past Species.
  const int n = std::clamp<int>(s.SpeciesCount, 0, kSpeciesSlots);
  for (int k = 0; k < n; ++k) s.Species[k].Blocked = num::kFalse;
}

void ApplyF1Values(SettRec& s) {
  s.F1Rules = num::kTrue;
  s.CorpsesOn = num::kFalse;
  s.CostChem = 2;
  s.CostCond = 0.004f;
  s.CostStore = 0.04f;
  s.DayCycleOn = num::kFalse;
  s.FieldW = 9237;
  s.FieldH = 6928;
  s.FieldStep = 1;
  s.VegFeed = 40;
  s.VegPopCap = 25;
  s.VegMin = 10;
  s.PondActive = num::kFalse;
  s.Friction = 1;
  s.Brownian = 0;
  s.Gravity = 0;
  s.Toroidal = num::kTrue;
  s.CostMove = 0.5f;
}

int MutSliderOf(float mutFactor) {
  // Written as a negated comparison so that NaN also ends here; log2 has no finite result for 0 or
  // below.
  if (!(mutFactor > 0) || !std::isfinite(mutFactor)) return 0;
  return static_cast<int>(num::RoundClamp(std::log2(static_cast<double>(mutFactor)), -5, 5));
}

std::string MutLabel(float mutFactor) {
  const double f = mutFactor;
  // Factors above 1 show as they are, the others as a reciprocal: 2 gives " 2 X", 0.25 gives "1/ 4
  // X", the inner blank coming from BlankNumber. Zero, negative and NaN factors use 1 as the
  // reciprocal.
  if (f > 1) return BlankNumber(f) + " X";
  const double inv = f > 0 ? 1 / f : 1;
  return "1/" + BlankNumber(inv) + " X";
}

std::array<int32_t, 16> LightStrataColours(double level, double gradient, double fieldH, double scale) {
  if (scale == 0) scale = 1;
  auto light = [&](int k) {
    return level * std::pow(1.1, gradient) / (scale * std::pow(1 + fieldH * k / 32000.0, gradient));
  };
  auto colour = [](double x) {
    // A division by zero in light shows as full brightness instead of reaching the integer cast.
    const double v = std::isfinite(x) ? std::min(x, 1.0) : 1.0;
    const int32_t b = static_cast<int32_t>(std::abs(num::RoundClamp(v * 255, -255, 255)));
    // The same brightness goes into the second and third bytes and the lowest stays 0, giving
    // shades of one hue.
    return b * 256 + b * 65536;
  };
  std::array<int32_t, 16> out{};
  out[0] = colour(light(0));
  out[1] = colour(light(1));
  // From the third band on, each is the mean of two neighbouring depths: out[2] averages light(1)
  // and light(2), out[15] light(14) and light(15).
  for (int i = 1; i <= 14; ++i) out[i + 1] = colour((light(i) + light(i + 1)) / 2);
  return out;
}
