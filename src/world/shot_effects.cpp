#include "world/shot_effects.h"

#include "common/world.h"

// Shot effects arrive with the shot update.
void DumpWaste(World&, int) {}
void DeathPoff(World&, int) {}
