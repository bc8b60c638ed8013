// Steps of x across the bands of the x chain (ChainBands) for the hit tests of one
// shot pass: where in each band the entries pass each multiple of the step width.
// Also the whole chain by rank, so that a shot finds its node in an array, and
// what the pass worked out ahead for each shot.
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

// What a shot pass worked out for one shot on all cores before the shot's turn:
// its flight is done, and its hit is known unless a hit before its turn changed a
// robot the test read (reads lists them; -1: more than fit, test again).
struct ShotAhead {
  static constexpr int kReads = 6;
  int16_t hit = 0;
  int8_t reads = 0;
  bool spent = false;    // ends whatever it hits
  bool expired = false;  // ends unless its hit ended it
  int16_t read[kReads] = {};
};
