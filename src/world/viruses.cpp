#include "world/viruses.h"

#include "common/world.h"

// Viruses arrive with the shot update.
void FireVirus(World&, int) {}
