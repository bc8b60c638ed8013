// The shot table: the shots by slot and the bit tree of the free slots, kept by
// the shot code (world/shots.h).
#pragma once
#include <cstdint>
#include <vector>

#include "common/shot_rec.h"

struct ShotTable {
  std::vector<ShotRec> Shots;  // slot 0 unused
  int32_t TopShot = 0;
  // Free shot slots as a bit tree: level 0 has a bit per slot (set: free), each
  // level above a bit per word of the one below (set: not all 0).
  std::vector<std::vector<uint64_t>> ShotFree;
};
