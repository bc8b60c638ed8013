// Data of the neighbour search that the eyes use: the robots of the x-index cut
// into horizontal bands of the field, each band in the order of the index, so a
// scan reads only the bands it can see into and still meets robots in index order
// (the neighbour index keeps them, world/neighbour_index.h). Also the same bands of
// the x chain for the shot pass, and the per-robot results of the eye scans done
// ahead of the senses loop.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

struct NeighbourBands {
  // Height of a band in field units: an eye of range 1440 spans five of them.
  static constexpr int kBandHeight = 720;
  struct Entry {
    int32_t x, y;
    int16_t slot, rank;  // rank: the place in the x-index
  };
  bool valid = false;  // built for the present index and positions, until the senses loop ends
  int bands = 0;
  std::vector<int32_t> start;  // band b holds entries[start[b] .. start[b + 1])
  std::vector<Entry> entries;
  // Where a walk from rank i starts in each band: upTo[i * bands + b] entries of band
  // b have a rank up to i. Left empty when the table would be too large; scans then
  // search each band.
  std::vector<int32_t> upTo;
  // By slot: whether the robot was in use when the bands were built (0 for every
  // slot outside the index).
  std::vector<uint8_t> live;
};

// The x chain cut into the same bands by y, for the hit tests of one shot pass,
// during which no robot moves and the chain keeps its order. Each band holds its
// robots in chain order with their place (rank) in the chain.
struct ChainBands {
  struct Entry {
    float xpos;
    int32_t rank;
    int16_t slot;
  };
  bool valid = false;  // only while the chain is in x order and the shot pass runs
  int bands = 0;
  std::vector<int32_t> start;   // band b holds entries[start[b] .. start[b + 1])
  std::vector<Entry> entries;
  std::vector<int32_t> rankOf;  // by node: its place in the chain
};

// What one eye scan found: cells 500..510 and, when eye 5 took a robot, that robot.
struct EyeResult {
  std::array<int16_t, 11> cells{};
  int16_t target = 0;
  bool hasTarget = false;
};

// The band of a y; rows above and below the field go to the first and last band.
inline int BandOf(const NeighbourBands& g, int64_t y) {
  const int64_t b = y < 0 ? 0 : y / NeighbourBands::kBandHeight;
  return static_cast<int>(std::min<int64_t>(b, g.bands - 1));
}
