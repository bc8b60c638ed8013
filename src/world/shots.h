// Shots: firing, creating and moving the particles robots shoot at each other.
#pragma once
#include <cstdint>

struct World;

// Fires according to robot n's shoot and shootval cells, then clears both.
void Shoot(World& w, int n);
// A shot leaving robot n.
void LaunchShot(World& w, int n, int16_t type, int32_t value, float mr);
// A shot at a given place with a given velocity.
void SpawnShot(World& w, int32_t x, int32_t y, int32_t vx, int32_t vy, int16_t type, int owner,
               int32_t value, float energy, int32_t colour);
// One cycle of every shot.
void StepShots(World& w);
