// The x-sorted index of robot slots that collisions and eyes scan. It holds every
// robot of the list (up to 5000), in ascending x; robots with equal x keep the
// order of the list's main chain. Entries after the last are -1, and each robot
// in the index knows its own position (xrank).
#pragma once

struct World;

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
bool InXIndex(const World& w, int n);


// The rows of the index (World::Rows) for the movement loop: opened from the index
// and the packed positions, closed after the loop. An index holding a slot that is
// not a robot slot, or one slot twice, opens no rows and the scans walk the index.
void OpenRows(World& w);
void CloseRows(World& w);
// Robot n's position was written to the packed copy: its row follows.
void RowMoved(World& w, int n);
// Every row again from the packed copy, after a move of many robots at once.
void ResyncRows(World& w);
// Ranks i and i + 1 of the index were swapped: their rows follow.
void RowsSwapped(World& w, int i);
