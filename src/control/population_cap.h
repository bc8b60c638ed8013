// The population cap of the console's cycle stepping: robots are removed until the
// count is back at VegPopCap, chosen by CullMethod (1 random, 2 oldest; any other
// value removes nothing).
#pragma once
#include <cstdint>

struct World;

// Removes ObjCount - VegPopCap robots (vegetables, walls and animals alike).
void popcontrol(World& w);
// A random live slot, drawn until one in use is hit; 0 when none is in use.
int16_t PickRandomRob(World& w);
// The live slot with the greatest age, the first in slot order on ties; 0 when none.
int16_t PickOldestRob(const World& w);
