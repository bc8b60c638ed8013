/*
 * Works on the texts of the rate boxes: each is parsed to a number, turned into a probability
 * where chances must be combined, and inverted back to "one in N" text. A result that cannot be
 * inverted comes back as nullopt. The slider rule is separate and works on whole weights alone.
 */
#include "settings/mutation_rates_logic.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/leading_number.h"
#include "common/numeric.h"

namespace mutrates {

namespace {

// Plain decimal digits for the whole numbers a box can sensibly show.
constexpr double kMaxShown = 1e15;

std::string WholeText(double v) {
  char buf[32];
  // The clamp also bounds the length: a sign and 16 digits fit the buffer.
  std::snprintf(buf, sizeof buf, "%.0f", std::clamp(std::floor(v), -kMaxShown, kMaxShown));
  return buf;
}

// 1 / the box's value, or 0 when that cannot be done.
float Chance(std::string_view text) {
  const float v = static_cast<float>(BoxValue(text));
  // A 0 here is neutral in ProbOr, since a + 0 - a * 0 = a, so an operator that is off leaves the
  // others' chance unchanged.
  if (v == 0 || !std::isfinite(v)) return 0;
  return 1.0f / v;
}

}  // namespace

double BoxValue(std::string_view text) { return LeadingNumber(text); }

int32_t OkRate(std::string& text) {
  double v = BoxValue(text);
  if (v > kMaxRate) {
    text = "2000000000";
    v = kMaxRate;
  }
  if (v < 0) {
    text = "0";
    v = 0;
  }
  return static_cast<int32_t>(num::RoundClamp(v, 0, kMaxRate));
}

std::string MultipliedText(std::string_view text, double factor) {
  const double v = BoxValue(text) * factor;
  // NaN arises when an infinite value meets a factor of 0, and shows as "0".
  return WholeText(std::isnan(v) ? 0 : v);
}

float ProbOr(float a, float b) { return a + b - a * b; }

float ProbOrRepeat(float p, double n) {
  const double steps = num::RoundEven(n);
  // The negated test also turns a NaN count into 0 tries.
  if (!(steps >= 1)) return 0;
  return static_cast<float>(1.0 - std::pow(1.0 - static_cast<double>(p), steps));
}

std::optional<std::string> GroupChance(const std::vector<std::string_view>& inputs) {
  float r = 0;
  if (inputs.size() == 4) {
    r = ProbOr(ProbOr(Chance(inputs[0]), Chance(inputs[1])), ProbOr(Chance(inputs[2]), Chance(inputs[3])));
  } else if (inputs.size() == 3) {
    r = ProbOr(ProbOr(Chance(inputs[0]), Chance(inputs[1])), Chance(inputs[2]));
  } else {
    return std::nullopt;
  }
  // With r = 0 this is infinite and the next line rejects it. Inputs "8", "8" and "0" give r =
  // 0.234375 and n of about 4.27, shown as "4".
  const float n = 1.0f / r;
  if (r == 0 || !std::isfinite(n)) return std::nullopt;
  return WholeText(n);
}

std::optional<std::string> ReproductionChance(std::string_view perUnit, std::string_view genomeLength) {
  const float r = ProbOrRepeat(Chance(perUnit), BoxValue(genomeLength));
  const float n = 1.0f / r;
  if (r == 0 || !std::isfinite(n)) return std::nullopt;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(n));
  return std::string(buf);
}

Sliders SliderBalance(const Sliders& remembered, int clicked, int16_t value) {
  if (clicked < 0 || clicked > 2 || value == remembered[static_cast<size_t>(clicked)]) return remembered;
  // One below the maximum, because at 98 the upper bound for taken would be 0, under its lower
  // bound of 1, which std::clamp does not allow.
  const int moved = std::clamp<int>(value, kSliderMin, kSliderMax - 1);
  const double d = (moved - remembered[static_cast<size_t>(clicked)]) / 2.0;
  // The first and second sliders give way through the third; the third through the first.
  const int taker = clicked == 2 ? 0 : 2;
  // The three indices add up to 3, so this is the one left over.
  const int rest = 3 - clicked - taker;
  const int taken = static_cast<int>(std::clamp<double>(
      num::RoundEven(remembered[static_cast<size_t>(taker)] - d), kSliderMin, kSliderMax - moved));
  Sliders out{};
  out[static_cast<size_t>(clicked)] = static_cast<int16_t>(moved);
  out[static_cast<size_t>(taker)] = static_cast<int16_t>(taken);
  // Taking the remainder keeps the sum at 99 whatever was rounded or clamped: from 33, 33, 33 with
  // the first moved to 43, d is 5, taken is 28 and the rest gets 28.
  out[static_cast<size_t>(rest)] = static_cast<int16_t>(99 - moved - taken);
  return out;
}

}  // namespace mutrates
