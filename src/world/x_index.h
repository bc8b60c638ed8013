// The x-sorted index of robot slots that collisions and eyes scan. It holds every
// robot of the list (up to 5000), in ascending x; robots with equal x keep the
// order of the list's main chain. Entries after the last are -1, and each robot
// in the index knows its own position (xrank).
#pragma once
#include <algorithm>
#include <utility>

#include "world/world_state.h"

// Rebuilds the index from the robot list and ranks it.
void SortRobIndex(World& w);
// Sorts the index when it is not sorted, then stores every robot's xrank.
void RankRobots(World& w);
// True when the index is ascending in x (equal x allowed, a repeated slot not).
bool IsIndexSorted(const World& w);
// Sorts the index by x; entries with equal x keep their order.
void InsertionSortIndex(World& w);
// Whether robot n sits at its own xrank in the index (a robot born since the
// last rebuild does not, and must not be repaired by neighbour swaps).
inline bool InXIndex(const World& w, int n) {
  if (n < 1 || n > kMaxRobs) return false;
  const int r = w.rob[n].xrank;
  return r >= 0 && r < std::clamp<int>(w.XIndexCount, 0, kRobSlots) && w.XIndex[r] == n;
}


// The rows of the index (World::Rows) for the movement loop: opened from the index
// and the packed positions, closed after the loop; SyncPos writes a move into its
// row while they are open. An index holding a slot that is
// not a robot slot, or one slot twice, opens no rows and the scans walk the index.
void OpenRows(World& w);
void CloseRows(World& w);
// Ranks i and i + 1 of the index were swapped: their rows follow.
inline void RowsSwapped(World& w, int i) {
  XRows& rows = w.Rows;
  if (!rows.valid) return;
  if (i < 0 || i + 1 >= rows.count) {
    rows.valid = false;  // not a swap of two rows: the scans go back to the index
    return;
  }
  std::swap(rows.x[i], rows.x[i + 1]);
  std::swap(rows.y[i], rows.y[i + 1]);
  rows.rankOf[w.XIndex[i]] = static_cast<int16_t>(i);
  rows.rankOf[w.XIndex[i + 1]] = static_cast<int16_t>(i + 1);
}
