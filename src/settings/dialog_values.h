// What the settings dialog's controls do to the working copy, where no widget is
// needed: numbers typed into boxes, the field-size steps, the F1 contest preset,
// the multiplier's label and the light preview of the pond.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct SettRec;

// The number a box's text begins with (0 when none), never NaN or infinite.
double TypedNumber(std::string_view text);
// The same, rounded (halves to even) and held within the field's range, so a huge
// number saturates instead of wrapping.
int16_t TypedShort(std::string_view text);
int32_t TypedLong(std::string_view text);

// A number in the plain decimal form, without a leading blank ("0.6", "20").
std::string PlainNumber(double v);
// The same with a blank before numbers of 0 and above (" 1.5", "-2").
std::string BlankNumber(double v);

// The field size of a slider step: 1 is 9327 x 6928, v is v*8000 x v*6000.
void FieldSizeOfStep(int step, int32_t& width, int32_t& height);
// Moves the field-size slider to step: sets FieldStep and the size and scales every
// listed species' region by the width's ratio. A zero old width leaves the regions.
void FieldSizeChange(SettRec& s, int step);

// The F1 contest conditions applied to a record (and every listed species unblocked).
void ApplyF1Preset(SettRec& s);
// The same conditions without touching the species, as a league table's "#F1" line
// applies them.
void ApplyF1Values(SettRec& s);

// The multiplier's slider position (log2 MutFactor, rounded, within -5..5) and label.
int MutSliderOf(float mutFactor);
std::string MutLabel(float mutFactor);

// The 16 colours of the pond's light preview, top to bottom (the surface first).
std::array<int32_t, 16> LightStrataColours(double level, double gradient, double fieldH, double scale);
