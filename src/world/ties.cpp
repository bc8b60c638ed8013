#include "world/ties.h"

#include "common/world.h"

// The tie commands arrive with organisms; until then no robot holds a tie.
void TieRobots(World&, int, int, int32_t, int16_t, int16_t) {}
void CutTie(World&, int, int) {}
void CutAllTies(World&, int) {}
void TieMemWrite(World&, int) {}
void ReadTieRefs(World&, int) {}
void TieActions(World&, int) {}
