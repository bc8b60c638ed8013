// The arithmetic of the mutation-rates window, without its widgets: reading a box,
// the limits of Ok, Multiply now, the derived chances and the linked sliders.
// Every rate means one chance in N per opportunity; 0 turns that operator off.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/settings_rec.h"

namespace mutrates {

inline constexpr int kRates = 15;
inline constexpr int32_t kMaxRate = 2000000000;

// A box's value: the number at the start of its text, 0 when there is none.
double BoxValue(std::string_view text);

// Ok's limits on one rate box: above kMaxRate the text becomes "2000000000",
// below 0 it becomes "0". Returns the rate, rounded half to even.
int32_t OkRate(std::string& text);

// Multiply now: the whole part (rounded down) of the box's value times factor.
std::string MultipliedText(std::string_view text, double factor);

// Chance that at least one of two independent events happens.
float ProbOr(float a, float b);
// Chance that an event of chance p happens at least once in n tries (n rounded to
// a whole number; none below 1): 1 - (1 - p)^n, in closed form.
float ProbOrRepeat(float p, double n);

// A derived "one chance in N" box from its inputs' texts, the inputs combined
// pairwise as the window groups them: ((a or b) or (c or d)), or ((a or b) or c)
// for three. An input of 0 or one that is not a number drops out; when nothing is
// left the box keeps its text (nullopt). The text is the whole part of N.
std::optional<std::string> GroupChance(const std::vector<std::string_view>& inputs);
// The chance per reproduction: one in 1 / ProbOrRepeat(1 / perUnit, length), as a
// real of up to seven significant digits; nullopt when it cannot be computed.
std::optional<std::string> ReproductionChance(std::string_view perUnit, std::string_view genomeLength);

// The three weights out of 99 of the operand kinds of an inserted condition.
using Sliders = std::array<int16_t, 3>;
inline constexpr int16_t kSliderMin = 1, kSliderMax = 98;
inline constexpr Sliders kSliderStart = kCondOperandStart;

// The slider rule after slider `clicked` (0..2) moved to `now[clicked]` from
// `remembered`: half the move is taken from one other slider and the third makes
// the sum 99. Every result stays within 1..98 (the moved one within 1..97, so the
// two others can hold at least 1 each). Unmoved: `remembered` unchanged.
Sliders SliderBalance(const Sliders& remembered, int clicked, int16_t value);

}  // namespace mutrates
