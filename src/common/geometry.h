// Angles on the field. The world uses 3.141 for pi and 6.282 for two pi here, and
// 1.5705 for a quarter turn; eye values and turning depend on these exact figures.
// Angles are in radians, anticlockwise, on a screen whose y grows downward.
#pragma once
#include <cstdint>

inline constexpr double kPiApprox = 3.141;
inline constexpr double kTwoPiApprox = 6.282;
inline constexpr double kHalfPiApprox = 1.5705;

// The direction from point 1 to point 2: in -1.5705..4.7115, not folded.
float AngleTo(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// a folded into 0..6.282 (a NaN or infinity gives 0).
float NormAngle(float a);

// a - b folded into -3.141..3.141 (one fold each way).
float AngleDiff(float a, float b);
