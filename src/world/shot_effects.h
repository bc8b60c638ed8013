// What a shot does to the robot it hits, waste dumped as a shot, and the burst of
// particles when a robot is removed.
//
// Each hit handler takes the target slot t and the shot slot s, reads what it needs
// from the shot first and ends it: a shot the target sends back may take the same
// slot and cannot change the hit. The shot update has already applied the parent
// rule and chosen the handler by type and target.
#pragma once
#include <cstdint>

struct World;

// Feeding shot (-1): the target gives energy back, or answers with poison.
void FeedShotHit(World& w, int t, int s);
// Energy shot (-2): energy, a little body and waste for the target.
void EnergyShotHit(World& w, int t, int s);
// Venom shot (-3): venom for the same species, paralysis for others past the shell.
void VenomShotHit(World& w, int t, int s);
// Waste shot (-4).
void WasteShotHit(World& w, int t, int s);
// Poison shot (-5): poisoning for others, stored poison for the same species.
void PoisonShotHit(World& w, int t, int s);
// Body shot (-6): past the shell it takes energy and body and sends them back.
void BodyShotHit(World& w, int t, int s);
// Memory shot (type 1..1000): writes its value into that cell of the target, unless
// the target's poison repels it.
void MemoryShotHit(World& w, int t, int s);

// Robot n dumps excess waste as a shot.
void DumpWaste(World& w, int n);
// The death burst of robot n: 20 harmless particles from its box.
void DeathPoff(World& w, int n);
// The colour halfway to white (colours are red + 256 * green + 65536 * blue).
int32_t PaleColor(int32_t colour);
