// The values the live settings record starts with, before any settings file or
// dialog has touched it.
#pragma once
#include <cstdint>

struct SettRec;

// Sets the start values that the field window's loading gives the live record;
// fieldW and fieldH are the size of the field window's client area in field
// units. Every other field keeps what it holds (zero in a fresh record).
void SetSettingsStartValues(SettRec& s, int32_t fieldW, int32_t fieldH);
