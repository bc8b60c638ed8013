#include "world/neighbour_index.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "common/robot_table.h"
#include "world/robot_list.h"

namespace {

// Tie-break of each slot during one sort: its place in the order the sort must
// keep. Scratch only, overwritten by every call; nothing survives between calls.
thread_local std::array<int32_t, kRobSlots> gOrder;
// Bands beyond this many would cover a field taller than any the settings allow.
constexpr int kMaxBands = 4096;
// The largest table of walk starts worth its building (entries of 4 bytes).
constexpr int64_t kMaxStarts = int64_t{1} << 20;
thread_local std::vector<int32_t> tCounts;

}  // namespace

NeighbourIndex::NeighbourIndex(RobotStorage& rob) : rob_(rob.begin()) { order_.fill(-1); }

int NeighbourIndex::Length() const {
  const int n = std::clamp<int>(count_, 0, kRobSlots);
  for (int i = 0; i < n; ++i)
    if (!IsRobotSlot(order_[i])) return i;
  return n;
}

// Sorts order_[0..n) by (x, gOrder). From an almost sorted index the insertion sort
// does a handful of moves; when it has moved too much the index was far from
// sorted and the rest goes to an n log n sort. The key is a total order, so both
// give the same result.
void NeighbourIndex::SortByXThenOrder(int n) {
  int16_t* a = order_.data();
  const auto& pos = pos_;  // every live robot's packed place is its record's
  auto less = [&pos](int16_t p, int16_t q) {
    const int32_t xp = pos[p].x, xq = pos[q].x;
    return xp < xq || (xp == xq && gOrder[p] < gOrder[q]);
  };
  long budget = 16L * n + 256;
  for (int i = 1; i < n; ++i) {
    const int16_t v = a[i];
    int j = i;
    while (j > 0 && less(v, a[j - 1])) {
      a[j] = a[j - 1];
      --j;
      if (--budget < 0) {
        a[j] = v;
        std::sort(a, a + n, less);
        return;
      }
    }
    a[j] = v;
  }
}

void NeighbourIndex::StoreRanks() {
  const int n = Length();
  for (int i = 0; i < n; ++i) rob_[order_[i]].xrank = static_cast<int16_t>(i);
}

void NeighbourIndex::Clear() {
  order_.fill(-1);
  count_ = 0;
}

void NeighbourIndex::Rebuild(list& robots) {
  // gOrder: 0 for a slot not in the list, else its main-chain place (1, 2, ...);
  // made negative once the slot has been written into the new index.
  gOrder.fill(0);
  int32_t k = 0;
  for (int32_t nd = robots.firstrob(); nd != list::last; nd = robots.nextnode(nd)) {
    const int r = robots.robn(nd);
    if (IsRobotSlot(r) && gOrder[r] == 0) gOrder[r] = ++k;
  }

  // Start from the previous index, which robots have moved little since, and
  // drop the robots that have left the list; then append the newcomers.
  int m = 0;
  for (int i = 0; i < kRobSlots && order_[i] != -1; ++i) {
    const int r = order_[i];
    if (IsRobotSlot(r) && gOrder[r] > 0) {
      gOrder[r] = -gOrder[r];
      order_[m++] = static_cast<int16_t>(r);
    }
  }
  for (int32_t nd = robots.firstrob(); nd != list::last; nd = robots.nextnode(nd)) {
    const int r = robots.robn(nd);
    if (IsRobotSlot(r) && gOrder[r] > 0) {
      gOrder[r] = -gOrder[r];
      order_[m++] = static_cast<int16_t>(r);
    }
  }
  count_ = static_cast<int16_t>(m);
  std::fill(order_.begin() + m, order_.end(), int16_t{-1});

  for (int i = 0; i < m; ++i) gOrder[order_[i]] = -gOrder[order_[i]];
  // Sorting by x with the main-chain place as tie-break gives exactly the order
  // of a stable sort of the main chain by x.
  SortByXThenOrder(m);
  // Sorted by the packed places, each slot once: no need to look again.
  StoreRanks();
  robots.ForgetRecent();
}

void NeighbourIndex::Rank() {
  if (!IsSorted()) InsertionSort();
  StoreRanks();
}

bool NeighbourIndex::IsSorted() const {
  const int n = Length();
  for (int i = 0; i + 1 < n; ++i) {
    const int a = order_[i], b = order_[i + 1];
    if (a == b || rob_[a].x > rob_[b].x) return false;
  }
  return true;
}

void NeighbourIndex::InsertionSort() {
  const int n = Length();
  // Equal x keep their present order. A slot listed twice keeps its first place as
  // the tie-break of both copies, which still leaves a consistent order.
  for (int i = n - 1; i >= 0; --i) gOrder[order_[i]] = i;
  SortByXThenOrder(n);
}

void NeighbourIndex::OpenRows() {
  XRows& rows = rows_;
  rows.valid = false;
  rows.rankOf.fill(-1);
  int n = 0;
  for (; n < kRobSlots && order_[n] != -1; ++n) {
    const int s = order_[n];
    if (!IsRobotSlot(s) || rows.rankOf[s] != -1) return;
    rows.rankOf[s] = static_cast<int16_t>(n);
    rows.x[n] = pos_[s].x;
    rows.y[n] = pos_[s].y;
  }
  rows.count = n;
  rows.valid = true;
}

// IsSorted on the packed positions, which the bands are cut from: the index was
// just sorted by them, and they sit together where the records lie apart. The
// index ends at its first entry that is not a robot slot.
bool NeighbourIndex::SortedByPackedX() const {
  const int n = std::clamp<int>(count_, 0, kRobSlots);
  for (int i = 0; i + 1 < n; ++i) {
    const int a = order_[i], b = order_[i + 1];
    if (!IsRobotSlot(a) || !IsRobotSlot(b)) return true;
    if (a == b || pos_[a].x > pos_[b].x) return false;
  }
  return true;
}

void NeighbourIndex::BuildBands(int64_t fieldH) {
  NeighbourBands& g = bands_;
  g.valid = false;
  if (!SortedByPackedX()) return;  // the scans rely on x growing along the index
  const int64_t h = std::max<int64_t>(fieldH, 1);
  g.bands = static_cast<int>(std::clamp<int64_t>(h / NeighbourBands::kBandHeight + 1, 1, kMaxBands));
  g.start.assign(g.bands + 1, 0);
  const int n = std::clamp<int>(count_, 0, kRobSlots);
  int m = 0;
  for (; m < n; ++m) {
    const int r = order_[m];
    if (r < 1 || r > kMaxRobs) break;
    g.start[BandOf(g, pos_[r].y) + 1] += 1;
  }
  for (int b = 0; b < g.bands; ++b) g.start[b + 1] += g.start[b];
  g.entries.resize(m);
  g.live.assign(kRobSlots, 0);
  // A counting sort by band, stable, so each band holds its robots in index order.
  std::vector<int32_t>& fill = g.start;  // advanced per band below, then restored
  for (int i = 0; i < m; ++i) {
    const int r = order_[i];
    const int b = BandOf(g, pos_[r].y);
    g.entries[fill[b]++] = {pos_[r].x, pos_[r].y, static_cast<int16_t>(r), static_cast<int16_t>(i)};
    g.live[r] = rob_[r].inuse != 0 ? 1 : 0;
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
      count[BandOf(g, pos_[order_[i]].y)] += 1;
      std::copy(count.begin(), count.end(), g.upTo.begin() + static_cast<size_t>(i) * g.bands);
    }
  }
  g.valid = true;
}
