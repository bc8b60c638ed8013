// The league's DNA tag. While a league runs, a defender robot (slots 16..20) whose
// DNA reads the eye cells exactly as often as the challenger's first robot (slot
// 11) loses its program at a match's start: it is replaced by one gene whose
// condition never holds.
#pragma once
#include <cstdint>

struct World;

// Slot 11's count of eye reads, the reference of the tag.
void SetTagCount(World& w, int16_t count);
// Tags the robot in slot when its eye reads equal the reference within the first
// cycles of a league match; endPos is the position of its DNA's end word.
void TagLeagueDna(World& w, int slot, int endPos);
