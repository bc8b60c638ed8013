// The positions of the x-index laid out by rank, for the collision scans of one
// movement loop: row i holds Pos[XIndex[i]], so a scan reads x and y side by side
// instead of looking each slot up. Open only during that loop; every move inside it
// is written through, by SyncPos, and so is every swap of two ranks.
#pragma once
#include <array>
#include <cstdint>

#include "common/robot_rec.h"

struct XRows {
  bool valid = false;
  int count = 0;  // rows 0..count-1: the index up to its first -1
  std::array<int32_t, kRobSlots> x{}, y{};
  std::array<int16_t, kRobSlots> rankOf{};  // by slot: its row, or -1
};
