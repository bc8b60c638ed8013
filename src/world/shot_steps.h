// Steps of x across the bands of the x chain (ChainBands) for the hit tests of one
// shot pass: where in each band the entries pass each multiple of the step width.
// Also the whole chain by rank, so that a shot finds its node in an array.
#pragma once
#include <cstdint>
#include <vector>

struct ShotBandSteps {
  int count = 0;       // steps per band
  double width = 256;  // field units per step: 2 to the power shift
  int shift = 8;
  std::vector<int32_t> first;  // [band * count + q]: first entry with xpos >= q * width
};

// The x chain of one shot pass by rank: node and xpos of each, for a chain in x order
// between its sentinels. A shot's node walk becomes a walk along xpos.
struct ShotChainRanks {
  bool valid = false;  // built with the bands, for the chain in order from head to last
  int count = 0;
  float headX = 0, lastX = 0;  // xpos of the sentinels
  std::vector<int32_t> node;
  std::vector<float> xpos;
  std::vector<int16_t> slot;  // the node's robot slot
  std::vector<int16_t> band;  // the band of its robot, -1 when the slot is not a robot's
  // Cells of x, 2 to the power cellShift wide, from 0 up to cellsEnd: below[q] nodes
  // have xpos below q times the width.
  int cellShift = 0;
  int cells = 0;
  double cellsEnd = 0;
  std::vector<int32_t> below;
};
