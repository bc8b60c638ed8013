// The neighbour index: where the robots are, for the scans that look for neighbours
// (collisions, eyes, births, shot hits). It owns the copies of a robot's place
// beside the record (the packed positions by slot; the x-index, the robot slots in
// ascending x; the rows, the packed positions by rank while the movement loop runs;
// the bands, the index cut by y for the eye scans) and the cosine and sine of each
// robot's aim. A robot moves by Move and turns by SetAim alone: they write its
// record and every copy that must agree with it at once. The order of the index
// follows at the steps the cycle gives it: KeepOrder after a robot's own move,
// Rebuild once a cycle. (The robot list keeps an x of its own, that of each
// robot's own last move: world/robot_list.h.)
#pragma once
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "common/robot_rec.h"
#include "common/robot_storage.h"
#include "world/neighbour_bands.h"

class list;

struct TrigPair {
  double c, s;
};
struct TrigPairF {
  float c, s;
};

// cos and sin of an angle, in double and in single precision, each pair with the
// float bits of the angle it belongs to; bits 0 are angle 0, for which the
// starting values hold.
struct AimTrig {
  uint32_t bitsD = 0, bitsF = 0;
  double cd = 1, sd = 0;
  float cf = 1, sf = 0;
};

// The positions of the x-index laid out by rank, for the collision scans of one
// movement loop: row i holds the packed position of the robot at rank i, so a scan
// reads x and y side by side instead of looking each slot up. Open only during
// that loop; every move and every swap of two ranks inside it is written through.
struct XRows {
  bool valid = false;
  int count = 0;  // rows 0..count-1: the index up to its first -1
  std::array<int32_t, kRobSlots> x{}, y{};
  std::array<int16_t, kRobSlots> rankOf{};  // by slot: its row, or -1
};

class NeighbourIndex {
 public:
  struct XY {
    int32_t x, y;
  };

  // The index of the records in rob, which it keeps its copies of.
  explicit NeighbourIndex(RobotStorage& rob);
  NeighbourIndex(const NeighbourIndex&) = delete;
  NeighbourIndex& operator=(const NeighbourIndex&) = delete;

  // ---- what the scans read ----
  // Robot n's place in the packed copy.
  const XY& Pos(int n) const { return pos_[n]; }
  // The slot at rank i of the index (-1 past the last).
  int16_t SlotAt(int i) const { return order_[i]; }
  // Entries counted in the index; a start counts them before they are written, so
  // a scan still stops at the first entry that is not a robot slot.
  int Count() const { return count_; }
  const XRows& Rows() const { return rows_; }
  const NeighbourBands& Bands() const { return bands_; }
  // Whether robot n sits at its own xrank in the index (a robot born since the
  // last rebuild does not, and must not be repaired by neighbour swaps).
  bool InIndex(int n) const {
    if (n < 1 || n > kMaxRobs) return false;
    const int r = rob_[n].xrank;
    return r >= 0 && r < std::clamp<int>(count_, 0, kRobSlots) && order_[r] == n;
  }
  // True when the index is ascending in the records' x (equal x allowed, a repeated slot not).
  bool IsSorted() const;

  // ---- moving a robot ----
  // Robot n to x, y: its record, its packed place and, while the movement loop has
  // the rows open, its row. Every place a robot of the table takes comes this way,
  // so the packed place of every live robot is its record's. A move while the bands
  // are built (the mouse, during a yield of the senses loop) drops them: they hold
  // places of their own, and the scans walk the index instead.
  void Move(int n, int32_t x, int32_t y) {
    RobotRec& r = rob_[n];
    r.x.SetUnsynced(x);
    r.y.SetUnsynced(y);
    Sync(n);
    if (bands_.valid) bands_.valid = false;
  }
  // Robot n turned to aim. The kept cosine and sine belong to the bits of the
  // angle they were worked out for, so the next Trig of the new aim works them out.
  void SetAim(int n, float aim) { rob_[n].aim.SetUnsynced(aim); }
  // A whole record into slot n (a robot read from a file): its place comes with it.
  void PutRecord(int n, RobotRec&& r) {
    rob_[n] = std::move(r);
    Sync(n);
  }
  void PutRecord(int n, const RobotRec& r) {
    rob_[n] = r;
    Sync(n);
  }
  // After robot n's own move, or the mouse's: neighbour swaps put it back in x
  // order. A robot whose rank is stale (born since the last rebuild) is not where
  // its rank says and is left alone.
  void KeepOrder(int n);

  // ---- the aim's cosine and sine, worked out once per change of the angle ----
  // std::cos and std::sin of static_cast<double>(a), for an angle of robot n.
  TrigPair Trig(int n, float a) {
    AimTrig& t = trig_[n];
    const uint32_t b = std::bit_cast<uint32_t>(a);
    if (b != t.bitsD) {
      t.bitsD = b;
      t.cd = std::cos(static_cast<double>(a));
      t.sd = std::sin(static_cast<double>(a));
    }
    return {t.cd, t.sd};
  }
  // std::cos and std::sin of a in single precision.
  TrigPairF TrigF(int n, float a) {
    AimTrig& t = trig_[n];
    const uint32_t b = std::bit_cast<uint32_t>(a);
    if (b != t.bitsF) {
      t.bitsF = b;
      t.cf = std::cos(a);
      t.sf = std::sin(a);
    }
    return {t.cf, t.sf};
  }
  // What is kept for robot n: the values of the last angle asked for.
  const AimTrig& KeptTrig(int n) const { return trig_[n]; }

  // ---- the steps of a cycle ----
  // No robot indexed: before a start or a load lists its robots.
  void Clear();
  // Rebuilds the index from the robot list and ranks it; the list forgets the
  // robots it took in since.
  void Rebuild(list& robots);
  // Sorts the index when it is not sorted, then stores every robot's xrank.
  void Rank();
  // Sorts the index by x; entries with equal x keep their order.
  void InsertionSort();
  // The rows for the movement loop, from the index and the packed copy; closed
  // after the loop. An index holding a slot that is not a robot slot, or one slot
  // twice, opens no rows and the scans walk the index.
  void OpenRows();
  void CloseRows() { rows_.valid = false; }
  // Cuts the present index into bands by y, for a field fieldH high; every band
  // keeps the order of the index. Built once the index is sorted for the senses
  // loop, dropped when the loop ends, since robots move after it.
  void BuildBands(int64_t fieldH);
  void DropBands() { bands_.valid = false; }

 private:
  friend struct NeighbourIndexAccess;  // the tests' way to spoil an index on purpose

  // Entries 0..n-1 that can be read: the count, cut at the first entry that is not
  // a robot slot, so a stale count never leads outside the table.
  int Length() const;
  void StoreRanks();
  void SortByXThenOrder(int n);
  bool SortedByPackedX() const;
  // Ranks i and i + 1 were swapped: their rows follow.
  void RowsSwapped(int i);
  // Robot n's record place into the packed copy, and into its row while the
  // movement loop has the rows open.
  void Sync(int n) {
    const XY p{rob_[n].x, rob_[n].y};
    pos_[n] = p;
    if (!rows_.valid) return;
    const int i = rows_.rankOf[n];
    if (i < 0) return;
    rows_.x[i] = p.x;
    rows_.y[i] = p.y;
  }

  // The records, which never move for as long as the table lives: held as the
  // address of the first, so that reaching one costs no more than through the table.
  RobotRec* const rob_;
  // Positions by slot, packed so that the scans do not fetch a whole record per
  // candidate.
  std::array<XY, kRobSlots> pos_{};
  std::array<int16_t, kRobSlots> order_{};
  int16_t count_ = 0;
  XRows rows_;
  NeighbourBands bands_;
  std::vector<AimTrig> trig_ = std::vector<AimTrig>(kRobSlots);
};

// Inline: once per robot and cycle, and once per swap, on the movement loop's path.
[[gnu::always_inline]] inline void NeighbourIndex::KeepOrder(int t) {
  if (!InIndex(t)) return;
  RobotRec& r = rob_[t];
  int rank = r.xrank;
  // While the rows are open they hold every rank's x, the robot's own just written
  // beside its neighbours': one load where the index and the packed copy take two,
  // one after the other. Row count and beyond is the index's first -1.
  const bool byRows = rows_.valid && rank < rows_.count;
  auto xAt = [this, byRows](int i, int32_t& x) {
    if (byRows) {
      if (i >= rows_.count) return false;
      x = rows_.x[i];
      return true;
    }
    const int k = order_[i];
    if (k < 1 || k > kMaxRobs) return false;
    x = pos_[k].x;
    return true;
  };
  int32_t x = 0;
  while (rank + 1 < kRobSlots) {
    if (!xAt(rank + 1, x) || !(x < r.x)) break;
    const int k = order_[rank + 1];
    order_[rank] = static_cast<int16_t>(k);
    order_[rank + 1] = static_cast<int16_t>(t);
    RowsSwapped(rank);
    rob_[k].xrank = static_cast<int16_t>(rank);
    ++rank;
    r.xrank = static_cast<int16_t>(rank);
  }
  while (rank > 0) {
    if (!xAt(rank - 1, x) || !(r.x < x)) break;
    const int k = order_[rank - 1];
    order_[rank] = static_cast<int16_t>(k);
    order_[rank - 1] = static_cast<int16_t>(t);
    RowsSwapped(rank - 1);
    rob_[k].xrank = static_cast<int16_t>(rank);
    --rank;
    r.xrank = static_cast<int16_t>(rank);
  }
}

[[gnu::always_inline]] inline void NeighbourIndex::RowsSwapped(int i) {
  if (!rows_.valid) return;
  if (i < 0 || i + 1 >= rows_.count) {
    rows_.valid = false;  // not a swap of two rows: the scans go back to the index
    return;
  }
  std::swap(rows_.x[i], rows_.x[i + 1]);
  std::swap(rows_.y[i], rows_.y[i + 1]);
  rows_.rankOf[order_[i]] = static_cast<int16_t>(i);
  rows_.rankOf[order_[i + 1]] = static_cast<int16_t>(i + 1);
}
