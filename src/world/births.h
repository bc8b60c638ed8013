// Births: a robot splitting into two (repro, mrepro), two robots mating (sexrepro),
// and the test whether a birth place is taken.
//
// The robot update queues the requests during a cycle and carries them out after
// every robot has moved and sensed: a positive ReproList entry r calls
// SplitRobot(r, cell 300 + cell 301), a pair of negative entries calls
// MateRobots(a, b). The child takes any free slot, 156 units ahead of its parent
// along the parent's aim, and runs its DNA from the next cycle.
#pragma once
#include <cstdint>

struct World;

inline constexpr int kBirthDistance = 156;          // parent's box corner to the child's, along the aim
inline constexpr int32_t kBirthTieLength = 156;     // rest length of a birth tie
inline constexpr int16_t kSplitTieCountdown = 100;  // birth tie of a split
inline constexpr int16_t kMatingTieCountdown = 90;  // each birth tie of a mating
inline constexpr int kMatingMinDistance = 240;      // partners must be farther apart than this
inline constexpr int kSpotClearance = 120;          // a box corner closer than this in x and y takes the spot

// True when a robot other than n has its box corner less than 120 from (x, y) in
// both x and y, or when the box would cross an edge that wraps.
bool SpotOccupied(const World& w, int32_t x, int32_t y, int n);

// Robot n (-1: FocusRob) splits, giving the child per percent (clamped to 1..99) of
// its energy, body, waste and permanent waste. Returns the child's slot, or 0 when
// no child was made (the parent is then charged nothing).
int16_t SplitRobot(World& w, int n, int per);

// Robots a and b mate; the child takes a's place and identity. Returns the child's
// slot, or 0 when no child was made.
int16_t MateRobots(World& w, int a, int b);
