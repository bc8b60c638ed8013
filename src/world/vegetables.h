// Vegetables: robots fed by light. Feeding with day and night, waste digestion,
// regrowth while there are too few, culling of those no animal comes near, and the
// creation of a species robot at a given place (also used for mouse insertion).
#pragma once
#include <cstdint>

struct World;

// Counts one call; every RegrowWait calls it adds RegrowCount vegetables at random
// places while the run is active. The remainder of the count carries over.
void RegrowVegs(World& w);
// Advances day and night, then feeds every vegetable with energy above 0: the flat
// amount, or in pond mode light that falls off with depth.
void LightFeedVegs(World& w, int16_t amount);
// Vegetable n turns half of its waste into energy, unless that would reach 32000.
void VegDigestWaste(World& w, int n);
// Removes every vegetable with no robot other than a vegetable (an animal, a wall or a
// corpse) within distance of it.
void CullLonelyVegs(World& w, int32_t distance);
// A robot of species n (-1: the first vegetable species among 0..40) at (x, y); n is
// set to the species used. Returns the new slot, or 0 when nothing was created (no
// such species, no DNA file, an unreadable file, or a full robot table). The DNA is
// the species' as first read for this world, or with freshFile the file as it is now.
int16_t AddSpeciesRobot(World& w, int16_t& n, float x, float y, bool freshFile = false);
