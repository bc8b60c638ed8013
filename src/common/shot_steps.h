// Steps of x across the bands of the x chain (ChainBands) for the hit tests of one
// shot pass: where in each band the entries pass each multiple of the step width.
#pragma once
#include <cstdint>
#include <vector>

struct ShotBandSteps {
  int count = 0;       // steps per band
  double width = 256;  // field units per step: 2 to the power shift
  int shift = 8;
  std::vector<int32_t> first;  // [band * count + q]: first entry with xpos >= q * width
};
