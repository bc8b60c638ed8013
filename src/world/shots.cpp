#include "world/shots.h"

#include "common/world.h"

// Shots arrive with the shot update; until then nothing is fired.
void Shoot(World&, int) {}
void LaunchShot(World&, int, int16_t, int32_t, float) {}
void SpawnShot(World&, int32_t, int32_t, int32_t, int32_t, int16_t, int, int32_t, float, int32_t) {}
void StepShots(World&) {}
