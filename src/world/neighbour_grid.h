// The bands of the field that the eye scans take their candidates from. Built
// from the x-index once it is sorted for the senses loop, and dropped when the loop
// ends, since robots move after it.
#pragma once
#include <algorithm>
#include <cstdint>

#include "world/neighbour_bands.h"

struct World;

// Cuts the present x-index into bands by y; every band keeps the order of the index.
void BuildBands(World& w);
// Marks the bands out of date: scans walk the index itself again.
void DropBands(World& w);

// The band of a y; rows above and below the field go to the first and last band.
inline int BandOf(const NeighbourBands& g, int64_t y) {
  const int64_t b = y < 0 ? 0 : y / NeighbourBands::kBandHeight;
  return static_cast<int>(std::min<int64_t>(b, g.bands - 1));
}
