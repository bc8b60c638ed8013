// Corpses shrinking away.
#pragma once

struct World;

// One decay step of corpse n: every DecayEvery calls it loses DecayAmount / 10 body
// and, by DecayKind, sends a waste (2) or energy (3) shot in a random direction. A
// corpse whose body falls below 1 is marked dead, for removal at the end of the cycle.
void DecayCorpse(World& w, int n);
