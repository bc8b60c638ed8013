#include "world/neighbour_grid.h"

#include "common/world.h"
#include "world/x_index.h"

namespace {
// Bands beyond this many would cover a field taller than any the settings allow.
constexpr int kMaxBands = 4096;
}

void BuildBands(World& w) {
  NeighbourBands& g = w.Bands;
  g.valid = false;
  if (!IsIndexSorted(w)) return;  // the scans rely on x growing along the index
  const int64_t h = std::max<int64_t>(w.CurSett.FieldH, 1);
  g.bands = static_cast<int>(std::clamp<int64_t>(h / NeighbourBands::kBandHeight + 1, 1, kMaxBands));
  g.start.assign(g.bands + 1, 0);
  const int n = std::clamp<int>(w.XIndexCount, 0, kRobSlots);
  int m = 0;
  for (; m < n; ++m) {
    const int r = w.XIndex[m];
    if (r < 1 || r > kMaxRobs) break;
    g.start[BandOf(g, w.Pos[r].y) + 1] += 1;
  }
  for (int b = 0; b < g.bands; ++b) g.start[b + 1] += g.start[b];
  g.entries.resize(m);
  // A counting sort by band, stable, so each band holds its robots in index order.
  std::vector<int32_t>& fill = g.start;  // advanced per band below, then restored
  for (int i = 0; i < m; ++i) {
    const int r = w.XIndex[i];
    const int b = BandOf(g, w.Pos[r].y);
    g.entries[fill[b]++] = {w.Pos[r].x, w.Pos[r].y, static_cast<int16_t>(r), static_cast<int16_t>(i)};
  }
  for (int b = g.bands; b > 0; --b) fill[b] = fill[b - 1];
  fill[0] = 0;
  g.valid = true;
}

void DropBands(World& w) { w.Bands.valid = false; }
