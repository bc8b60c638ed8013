// Lineage among the living robots: parents are known only by serial number, so a
// link holds while both robots are alive.
#pragma once
#include <cstdint>
#include <vector>

struct World;

// One half of a parent-child link of the family tree, in field coordinates.
struct FamilyLine {
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int32_t color = 0;  // red + green * 256 + blue * 65536
};
inline constexpr int32_t kFamilyWhite = 0xFFFFFF;
inline constexpr int32_t kFamilyGrey = 128 + 128 * 256 + 128 * 65536;

// The slot of r's living parent (in use, in 1..TopSlot), 0 when none.
int Parent(const World& w, int r);
// The weight of one descendant in a score.
double InvestedEnergy(const World& w, int r);
// The weighted number of r's living descendants down to depth maxrec. tipo 1 also
// highlights every child found; tipo 2 first draws the family tree; tipo 3 adds the
// parent-child lines below r. Lines go to `lines` when given (a window draws them).
double score(World& w, int16_t r, int16_t reclev, int16_t& maxrec, int16_t& tipo,
             std::vector<FamilyLine>* lines = nullptr);
// The animal with the most living children plus grandchildren (the last of equal
// ones in slot order); 0 when no animal is alive.
int16_t fittest(World& w);
// The number of t's living descendants; disce counts the robots visited and stops
// the descent once it reaches 1000.
int16_t discendenti(World& w, int16_t t, int16_t& disce);
// The family tree of r's oldest living ancestor, as the lines to draw.
std::vector<FamilyLine> DrawFamilyTree(World& w, int16_t r);
