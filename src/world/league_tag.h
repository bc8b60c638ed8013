// The league's DNA tag. While a league runs, a defender robot (slots 16..20) whose
// DNA reads the eye cells exactly as often as the challenger's first robot (slot
// 11) loses its program at a match's start: it is replaced by one gene whose
// condition never holds.
#pragma once

struct World;

// The DNA command counts of the robot in slot after a change of its DNA
// (CountDnaCommands), and the tag: slot 11's count of eye reads becomes the
// reference, and a defender with as many is tagged within the first cycles of a
// league match. Every maker of a robot's DNA outside the DNA layer counts through
// this.
void CountDnaCommandsAndTag(World& w, int slot);
