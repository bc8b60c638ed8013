#include "world/neighbour_grid.h"

#include "world/world_state.h"
#include "world/x_index.h"

namespace {
// Bands beyond this many would cover a field taller than any the settings allow.
constexpr int kMaxBands = 4096;
// The largest table of walk starts worth its building (entries of 4 bytes).
constexpr int64_t kMaxStarts = int64_t{1} << 20;
thread_local std::vector<int32_t> tCounts;
// IsIndexSorted on the packed positions, which the bands are cut from: the index
// was just sorted by them, and they sit together where the records lie apart. The
// index ends at its first entry that is not a robot slot.
bool SortedByPackedX(const World& w) {
  const int n = std::clamp<int>(w.XIndexCount, 0, kRobSlots);
  auto slot = [](int r) { return r >= 1 && r <= kMaxRobs; };
  for (int i = 0; i + 1 < n; ++i) {
    const int a = w.XIndex[i], b = w.XIndex[i + 1];
    if (!slot(a) || !slot(b)) return true;
    if (a == b || w.Pos[a].x > w.Pos[b].x) return false;
  }
  return true;
}
}  // namespace

void BuildBands(World& w) {
  NeighbourBands& g = w.Bands;
  g.valid = false;
  if (!SortedByPackedX(w)) return;  // the scans rely on x growing along the index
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
  g.live.assign(kRobSlots, 0);
  // A counting sort by band, stable, so each band holds its robots in index order.
  std::vector<int32_t>& fill = g.start;  // advanced per band below, then restored
  for (int i = 0; i < m; ++i) {
    const int r = w.XIndex[i];
    const int b = BandOf(g, w.Pos[r].y);
    g.entries[fill[b]++] = {w.Pos[r].x, w.Pos[r].y, static_cast<int16_t>(r), static_cast<int16_t>(i)};
    g.live[r] = w.rob[r].inuse != 0 ? 1 : 0;
  }
  for (int b = g.bands; b > 0; --b) fill[b] = fill[b - 1];
  fill[0] = 0;
  // Every scan would otherwise search each of its bands for its own rank: a table
  // of running counts per band, one row per rank, gives the places at once.
  if (static_cast<int64_t>(m) * g.bands > kMaxStarts) {
    g.upTo.clear();
  } else {
    g.upTo.resize(static_cast<size_t>(m) * g.bands);  // every entry is written below
    std::vector<int32_t>& count = tCounts;
    count.assign(g.bands, 0);
    for (int i = 0; i < m; ++i) {
      count[BandOf(g, w.Pos[w.XIndex[i]].y)] += 1;
      std::copy(count.begin(), count.end(), g.upTo.begin() + static_cast<size_t>(i) * g.bands);
    }
  }
  g.valid = true;
}

void DropBands(World& w) { w.Bands.valid = false; }
