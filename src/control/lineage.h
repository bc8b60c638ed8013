// Lineage among the living robots: parents are known only by serial number, so a
// link holds while both robots are alive.
#pragma once
#include <cstdint>

struct World;

// The slot of r's living parent (in use, in 1..TopSlot), 0 when none.
int Parent(const World& w, int r);
// The weight of one descendant in a score.
double InvestedEnergy(const World& w, int r);
// The weighted number of r's living descendants down to depth maxrec. tipo 1 also
// highlights every child found; tipos 2 and 3 (the family tree drawing) count as 0
// until the field drawing has lines.
double score(World& w, int16_t r, int16_t reclev, int16_t& maxrec, int16_t& tipo);
// The animal with the most living children plus grandchildren (the last of equal
// ones in slot order); 0 when no animal is alive.
int16_t fittest(World& w);
