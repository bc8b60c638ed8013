#include "world/x_index.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "world/world_state.h"

namespace {

// Tie-break of each slot during one sort: its place in the order the sort must
// keep. Scratch only, overwritten by every call; nothing survives between calls.
thread_local std::array<int32_t, kRobSlots> gOrder;

bool ValidSlot(int r) { return r >= 1 && r <= kMaxRobs; }

// Entries 0..n-1 that can be read: XIndexCount, cut at the first entry that is
// not a robot slot, so a stale count never leads outside the table.
int IndexLength(const World& w) {
  const int n = std::clamp<int>(w.XIndexCount, 0, kRobSlots);
  for (int i = 0; i < n; ++i)
    if (!ValidSlot(w.XIndex[i])) return i;
  return n;
}

// Sorts a[0..n) by (x, gOrder). From an almost sorted index the insertion sort
// does a handful of moves; when it has moved too much the index was far from
// sorted and the rest goes to an n log n sort. The key is a total order, so both
// give the same result.
void SortByXThenOrder(World& w, int16_t* a, int n) {
  const auto& pos = w.Pos;  // synced with the records by the callers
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

void StoreRanks(World& w) {
  const int n = IndexLength(w);
  for (int i = 0; i < n; ++i) w.rob[w.XIndex[i]].xrank = static_cast<int16_t>(i);
}

}  // namespace

void SortRobIndex(World& w) {
  // gOrder: 0 for a slot not in the list, else its main-chain place (1, 2, ...);
  // made negative once the slot has been written into the new index.
  gOrder.fill(0);
  int32_t k = 0;
  for (int32_t nd = w.RobList.firstrob(); nd != list::last; nd = w.RobList.nextnode(nd)) {
    const int r = w.RobList.robn(nd);
    if (ValidSlot(r) && gOrder[r] == 0) {
      gOrder[r] = ++k;
      SyncPos(w, r);
    }
  }

  // Start from the previous index, which robots have moved little since, and
  // drop the robots that have left the list; then append the newcomers.
  int m = 0;
  for (int i = 0; i < kRobSlots && w.XIndex[i] != -1; ++i) {
    const int r = w.XIndex[i];
    if (ValidSlot(r) && gOrder[r] > 0) {
      gOrder[r] = -gOrder[r];
      w.XIndex[m++] = static_cast<int16_t>(r);
    }
  }
  for (int32_t nd = w.RobList.firstrob(); nd != list::last; nd = w.RobList.nextnode(nd)) {
    const int r = w.RobList.robn(nd);
    if (ValidSlot(r) && gOrder[r] > 0) {
      gOrder[r] = -gOrder[r];
      w.XIndex[m++] = static_cast<int16_t>(r);
    }
  }
  w.XIndexCount = static_cast<int16_t>(m);
  std::fill(w.XIndex.begin() + m, w.XIndex.end(), int16_t{-1});

  for (int i = 0; i < m; ++i) gOrder[w.XIndex[i]] = -gOrder[w.XIndex[i]];
  // Sorting by x with the main-chain place as tie-break gives exactly the order
  // of a stable sort of the main chain by x.
  SortByXThenOrder(w, w.XIndex.data(), m);
  // Sorted by the x just synced, each slot once: no need to look again.
  StoreRanks(w);
  w.RobList.ForgetRecent();
}

void RankRobots(World& w) {
  if (!IsIndexSorted(w)) InsertionSortIndex(w);
  StoreRanks(w);
}

bool IsIndexSorted(const World& w) {
  const int n = IndexLength(w);
  for (int i = 0; i + 1 < n; ++i) {
    const int a = w.XIndex[i], b = w.XIndex[i + 1];
    if (a == b || w.rob[a].x > w.rob[b].x) return false;
  }
  return true;
}

void InsertionSortIndex(World& w) {
  const int n = IndexLength(w);
  // Equal x keep their present order. A slot listed twice keeps its first place as
  // the tie-break of both copies, which still leaves a consistent order.
  for (int i = n - 1; i >= 0; --i) {
    gOrder[w.XIndex[i]] = i;
    SyncPos(w, w.XIndex[i]);
  }
  SortByXThenOrder(w, w.XIndex.data(), n);
}


void OpenRows(World& w) {
  XRows& rows = w.Rows;
  rows.valid = false;
  rows.rankOf.fill(-1);
  int n = 0;
  for (; n < kRobSlots && w.XIndex[n] != -1; ++n) {
    const int s = w.XIndex[n];
    if (!ValidSlot(s) || rows.rankOf[s] != -1) return;
    rows.rankOf[s] = static_cast<int16_t>(n);
    rows.x[n] = w.Pos[s].x;
    rows.y[n] = w.Pos[s].y;
  }
  rows.count = n;
  rows.valid = true;
}

void CloseRows(World& w) { w.Rows.valid = false; }

