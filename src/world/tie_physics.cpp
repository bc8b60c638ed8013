#include "world/tie_physics.h"

#include "common/world.h"

// Without ties there are no tie forces.
void TieSprings(World&) {}
void TieBending(World&) {}
void TieSwim(World&) {}
void MultibotThrust(World&, int) {}
