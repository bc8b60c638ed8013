#include "world/shots.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "common/geometry.h"
#include "common/mem_cells.h"
#include "common/numeric.h"
#include "common/rng.h"
#include "common/robot_table.h"
#include "world/senses.h"
#include "world/shot_effects.h"
#include "world/ties.h"
#include "world/viruses.h"
#include "world/world_state.h"

namespace {

constexpr int16_t kFeed = -1;
constexpr int16_t kEnergy = -2;
constexpr int16_t kVenom = -3;
constexpr int16_t kWaste = -4;
constexpr int16_t kPoison = -5;
constexpr int16_t kBody = -6;
constexpr int16_t kVirus = -7;

constexpr int16_t kLaunchSpeed = 40;
constexpr double kBox = 120;      // a robot's box, and the reach of the hit search
constexpr double kHalfBox = 60;

bool ValidShot(const ShotTable& w, int s) { return s >= 1 && s < static_cast<int>(w.Shots.size()); }

// Velocity reversal that cannot overflow a 16-bit field.
int16_t Neg16(int16_t v) { return v == INT16_MIN ? INT16_MAX : static_cast<int16_t>(-v); }

// ---- the free-slot tree ----
// Level 0 holds bit s for slot s (slot 0 never free); the top level is one word.

using Tree = std::vector<std::vector<uint64_t>>;

size_t Words(size_t bits) { return (bits + 63) / 64; }

// The levels above the first are only ever made by RebuildUpper from the first, so
// the tree has the shape of the table when its first level has.
bool TreeFits(const ShotTable& w) {
  const Tree& t = w.ShotFree;
  return !t.empty() && !w.Shots.empty() && t[0].size() == Words(w.Shots.size());
}

bool IsFree(const ShotTable& w, int32_t s) {
  return (w.ShotFree[0][static_cast<size_t>(s) >> 6] >> (s & 63)) & 1u;
}

// Level k from level k - 1, for k >= from.
void RebuildUpper(Tree& t, size_t from) {
  size_t k = from;
  while (t[k - 1].size() > 1) {
    if (t.size() <= k) t.emplace_back();
    const std::vector<uint64_t>& below = t[k - 1];
    std::vector<uint64_t>& lv = t[k];
    lv.assign(Words(below.size()), 0);
    for (size_t i = 0; i < below.size(); ++i)
      if (below[i] != 0) lv[i >> 6] |= uint64_t{1} << (i & 63);
    ++k;
  }
  t.resize(k);
}

// The whole tree again from the inuse flags.
void RebuildTree(ShotTable& w) {
  Tree& t = w.ShotFree;
  if (t.empty()) t.emplace_back();
  t[0].assign(Words(w.Shots.size()), 0);
  for (size_t s = 1; s < w.Shots.size(); ++s)
    if (w.Shots[s].inuse == 0) t[0][s >> 6] |= uint64_t{1} << (s & 63);
  RebuildUpper(t, 1);
}

void MarkSlot(ShotTable& w, int32_t s, bool free) {
  Tree& t = w.ShotFree;
  size_t idx = static_cast<size_t>(s);
  for (size_t k = 0; k < t.size(); ++k) {
    uint64_t& word = t[k][idx >> 6];
    const bool wasEmpty = word == 0;
    const uint64_t bit = uint64_t{1} << (idx & 63);
    word = free ? (word | bit) : (word & ~bit);
    // The level above changes only when this word turns empty or stops being so.
    if (wasEmpty == (word == 0)) return;
    idx >>= 6;
  }
}

int32_t LowestFree(const ShotTable& w) {
  const Tree& t = w.ShotFree;
  size_t idx = 0;
  for (size_t k = t.size(); k-- > 0;) {
    const uint64_t word = t[k][idx];
    if (word == 0) return 0;
    idx = idx * 64 + static_cast<size_t>(std::countr_zero(word));
  }
  return static_cast<int32_t>(idx);
}

// Bit of slot s made to agree with its inuse flag (a slot ended or taken by code
// that set the flag directly).
void SyncSlot(ShotTable& w, int32_t s) {
  const bool free = w.Shots[s].inuse == 0;
  if (IsFree(w, s) != free) MarkSlot(w, s, free);
}

// One slot more; storage grows geometrically, the upper bound by one.
void GrowTable(ShotTable& w) {
  const size_t size = w.Shots.size() + 1;
  if (w.Shots.capacity() < size) w.Shots.reserve(std::max(size, 2 * w.Shots.capacity()));
  w.Shots.resize(size);
  const size_t words = Words(size);
  if (w.ShotFree[0].size() != words) {
    w.ShotFree[0].resize(words, 0);
    RebuildUpper(w.ShotFree, 1);
  }
  MarkSlot(w, static_cast<int32_t>(size - 1), true);
}

void TakeSlot(ShotTable& w, int32_t s) {
  w.Shots[s].inuse = num::kTrue;
  MarkSlot(w, s, false);
}

// ---- the robot list ----

bool UsableNode(const list& l, int32_t n) {
  return n == list::head || n == list::last || (n >= 1 && n <= kMaxRobs && l.at(n).linked);
}

// The last node of the x chain whose x is below x (the head sentinel when none),
// walked to from the node the shot kept. A node that has left the chain since (its
// robot was removed, or a load rebuilt the list) is not followed.
int32_t NodeLeftOf(const list& l, int32_t from, double x) {
  int32_t n = UsableNode(l, from) ? from : list::head;
  while (n != list::last && l.xpos(n) < x) n = l.nextorder(n);
  while (n != list::head && !(l.xpos(n) < x)) n = l.prevorder(n);
  return n;
}

// NodeLeftOf on the chain of the pass, when it is in x order from sentinel to
// sentinel and x lies between them: the last node with xpos below x, found along
// the xpos by rank. The walk ends there from any start, so a start that has left
// the chain since (its rank is stale) only makes the way longer.
int32_t NodeOf(const World& w, int32_t from, double x) {
  const ShotChainRanks& cr = w.Cycle.ShotRanks;
  if (!cr.valid || !(cr.headX < x && x <= cr.lastX)) return NodeLeftOf(w.RobList, from, x);
  const int count = cr.count;
  const float* xs = cr.xpos.data();
  int r = -1;
  if (x >= 0 && x < cr.cellsEnd) {
    // Every node below the cell of x is left of x; the answer is in x's cell.
    r = cr.below[static_cast<size_t>(static_cast<int64_t>(x) >> cr.cellShift)] - 1;
    while (r + 1 < count && xs[r + 1] < x) ++r;
    return r < 0 ? list::head : cr.node[r];
  }
  if (from == list::last)
    r = count;
  else if (from >= 0 && from < list::head)
    r = std::clamp(w.Cycle.ShotBands.rankOf[from], -1, count);
  if (r < count && (r < 0 || xs[r] < x)) {
    while (r + 1 < count && xs[r + 1] < x) ++r;
  } else {
    r = std::min(r, count - 1);
    while (r >= 0 && !(xs[r] < x)) --r;
  }
  return r < 0 ? list::head : cr.node[r];
}

// Where a new shot's node walk starts: the node of the robot it leaves (a shot is
// made next to it), else a node found in the x-index, else the head. The walk ends
// on the same node from any start; this only keeps it short.
int32_t StartNode(const World& w, int near, double x) {
  const list& l = w.RobList;
  if (IsRobotSlot(near) && l.at(near).linked) return near;
  int lo = 0;
  int hi = std::min<int>(w.Index.Count(), kRobSlots) - 1;
  int best = 0;
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    const int slot = w.Index.SlotAt(mid);
    if (!IsRobotSlot(slot)) {
      hi = mid - 1;
    } else if (w.rob[slot].x < x) {
      best = slot;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  return (IsRobotSlot(best) && l.at(best).linked) ? best : list::head;
}

// ---- the bands of the x chain ----

// Bands beyond this many would cover a field taller than any the settings allow.
constexpr int kMaxChainBands = 4096;

int ChainBandOf(const ChainBands& g, int64_t y) {
  const int64_t b = y < 0 ? 0 : y / NeighbourBands::kBandHeight;
  return static_cast<int>(std::min<int64_t>(b, g.bands - 1));
}

// Steps of x across each band, so that a hit test finds where its reach begins in a
// band with a look-up and a short walk instead of a search of the whole band.
// steps.first[b * count + q]: the first entry of band b with xpos >= q * width
// (q = 0: the band's first entry). The width is a power of two, so xpos / width is
// exact and its floor says which steps an entry opens.
constexpr int kMaxStepCells = 1 << 16;

void BuildSteps(World& w) {
  const ChainBands& g = w.Cycle.ShotBands;
  ShotBandSteps& st = w.Cycle.ShotSteps;
  const int64_t fw = std::max<int64_t>(w.CurSett.FieldW, 1);
  const int64_t most = std::max<int64_t>(2, kMaxStepCells / g.bands);
  int64_t width = 256;
  st.shift = 8;
  while (fw / width + 2 > most) {
    width *= 2;
    ++st.shift;
  }
  st.width = static_cast<double>(width);
  st.count = static_cast<int>(fw / width + 2);
  const int count = st.count;
  const double step = st.width;
  st.first.resize(static_cast<size_t>(g.bands) * count);
  const ChainBands::Entry* entries = g.entries.data();
  for (int b = 0; b < g.bands; ++b) {
    int32_t* row = st.first.data() + static_cast<size_t>(b) * count;
    const int32_t first = g.start[b];
    const int32_t end = g.start[b + 1];
    row[0] = first;
    int q = 1;
    double at = step;  // q * width, exact: the width is a power of two
    // An entry opens step q when q <= floor(xpos / width), that is q * width <= xpos.
    for (int32_t e = first; e < end && q < count; ++e) {
      const double x = entries[e].xpos;
      while (at <= x && q < count) {
        row[q++] = e;
        at += step;
      }
    }
    std::fill(row + q, row + count, end);
  }
}

// Cells of x along the whole chain by rank, about one robot wide, so that a shot
// finds its node with a look-up and a step or two from any start.
// below[q]: how many nodes have xpos < q * width.
constexpr int kMaxRankCells = 1 << 16;

void BuildCells(World& w) {
  ShotChainRanks& cr = w.Cycle.ShotRanks;
  const int64_t fw = std::max<int64_t>(w.CurSett.FieldW, 1);
  int shift = 0;
  while (shift < 30 && ((int64_t{1} << shift) * std::max(cr.count, 1) < fw || fw / (int64_t{1} << shift) + 2 > kMaxRankCells))
    ++shift;
  const int64_t width = int64_t{1} << shift;
  cr.cellShift = shift;
  cr.cells = static_cast<int>(fw / width + 2);
  cr.cellsEnd = static_cast<double>(cr.cells) * static_cast<double>(width);
  cr.below.resize(static_cast<size_t>(cr.cells));
  const float* xs = cr.xpos.data();
  int32_t* below = cr.below.data();
  const int32_t count = cr.count;
  const int cells = cr.cells;
  int32_t r = 0;
  double at = 0;  // q * width, exact
  for (int q = 0; q < cells; ++q, at += static_cast<double>(width)) {
    while (r < count && xs[r] < at) ++r;
    below[q] = r;
  }
}

// The first entry of band b whose x is within the reach of a shot at sx, that is
// with sx - xpos < kBox; x grows along the band, so the test turns true once.
const ChainBands::Entry* ReachStart(const World& w, int b, int32_t shotX) {
  const double sx = shotX;
  const ChainBands& g = w.Cycle.ShotBands;
  const ShotBandSteps& st = w.Cycle.ShotSteps;
  auto before = [sx](const ChainBands::Entry& en) { return !(sx - static_cast<double>(en.xpos) < kBox); };
  const ChainBands::Entry* e = g.entries.data() + g.start[b];
  const ChainBands::Entry* end = g.entries.data() + g.start[b + 1];
  // Every entry left of step q has xpos < q * width <= sx - kBox - 1: all before
  // the reach. (A shift of a negative number rounds down too.)
  const int64_t q = (int64_t{shotX} - static_cast<int64_t>(kBox) - 1) >> st.shift;
  if (q >= 1) e = g.entries.data() + st.first[static_cast<size_t>(b) * st.count + static_cast<size_t>(std::min<int64_t>(q, st.count - 1))];
  for (int k = 0; k < 8; ++k, ++e)
    if (e == end || !before(*e)) return e;
  return std::partition_point(e, end, before);
}

}  // namespace

void BuildShotBands(World& w) {
  ChainBands& g = w.Cycle.ShotBands;
  g.valid = false;
  const list& l = w.RobList;
  const int64_t h = std::max<int64_t>(w.CurSett.FieldH, 1);
  g.bands = static_cast<int>(
      std::clamp<int64_t>(h / NeighbourBands::kBandHeight + 1, 1, kMaxChainBands));
  g.start.assign(g.bands + 1, 0);
  g.rankOf.resize(kRobSlots + 2);
  ShotChainRanks& cr = w.Cycle.ShotRanks;
  cr.valid = false;
  cr.node.resize(kRobSlots);
  cr.xpos.resize(kRobSlots);
  cr.slot.resize(kRobSlots);
  cr.band.resize(kRobSlots);
  // The arrays by their data, which the stores below cannot move.
  int32_t* const node = cr.node.data();
  float* const xpos = cr.xpos.data();
  int16_t* const slot = cr.slot.data();
  int16_t* const band = cr.band.data();
  int32_t* const rankOf = g.rankOf.data();
  int32_t* const start = g.start.data();
  float prev = -std::numeric_limits<float>::infinity();
  int32_t rank = 0;
  int m = 0;
  for (int32_t n = l.firstorder(); n != list::last; n = l.nextorder(n)) {
    if (n < 0 || n >= list::head || rank >= kRobSlots) return;
    const float x = l.xpos(n);
    if (!(prev <= x)) return;  // a NaN fails here too
    prev = x;
    node[rank] = n;
    xpos[rank] = x;
    rankOf[n] = rank;
    const int c = l.robn(n);
    slot[rank] = static_cast<int16_t>(c);
    if (!IsRobotSlot(c)) {
      band[rank++] = -1;  // the walk passes over these
      continue;
    }
    const int b = ChainBandOf(g, w.Index.Pos(c).y);
    band[rank++] = static_cast<int16_t>(b);
    start[b + 1] += 1;
    ++m;
  }
  const int32_t count = rank;
  for (int b = 0; b < g.bands; ++b) start[b + 1] += start[b];
  g.entries.resize(m);
  // A counting sort by band, stable, so each band holds its robots in chain order.
  int32_t* const fill = start;  // advanced per band below, then restored
  ChainBands::Entry* const entries = g.entries.data();
  for (int32_t r = 0; r < count; ++r)
    if (band[r] >= 0) entries[fill[band[r]]++] = {xpos[r], r, slot[r]};
  for (int b = g.bands; b > 0; --b) fill[b] = fill[b - 1];
  fill[0] = 0;
  BuildSteps(w);
  g.valid = true;
  cr.count = count;
  cr.headX = l.xpos(list::head);
  cr.lastX = l.xpos(list::last);
  cr.valid = count == 0 || (cr.headX <= cr.xpos[0] && cr.xpos[count - 1] <= cr.lastX);
  BuildCells(w);
}

void DropShotBands(World& w) {
  w.Cycle.ShotBands.valid = false;
  w.Cycle.ShotRanks.valid = false;
}

namespace {

// Robot c's body was read for a test done ahead.
void NoteRead(ShotAhead& a, int c) {
  if (a.reads >= 0 && a.reads < ShotAhead::kReads)
    a.read[a.reads++] = static_cast<int16_t>(c);
  else
    a.reads = -1;
}

// Whether robot c takes the shot: the tests of the chain walk, in its order. A test
// done ahead notes each robot whose body the answer depends on, the one thing about
// a robot that a hit earlier in the pass can change.
bool TakesShot(const World& w, const ShotRec& sh, int c, ShotAhead* ahead) {
  // A radius is at most that of a body at its cap of 32000 (40): a robot far off
  // in y is passed over without fetching its record.
  if (std::fabs(static_cast<double>(sh.y) - w.Index.Pos(c).y - kHalfBox) > kHalfBox + 40.0) return false;
  const RobotRec& r = w.rob[c];
  if (r.inuse == 0 || c == sh.shooter) return false;
  if (ahead) NoteRead(*ahead, c);
  return std::fabs(static_cast<double>(sh.y) - r.y - kHalfBox) <= r.body / 800.0 + kHalfBox;
}

// The hit of the chain walk from the stored node leftwards, read from the bands:
// the walk keeps the last robot it hits, the one furthest back in the chain, so
// each band is read forwards from the left end of the walk and the lowest rank wins.
// Only robots with y in [sh.y - 160, sh.y + 40] can pass the y test.
int BandedHit(const World& w, const ShotRec& sh, int32_t hiRank, ShotAhead* ahead) {
  const ChainBands& g = w.Cycle.ShotBands;
  const int b0 = ChainBandOf(g, int64_t{sh.y} - 160);
  // y + 40 is less than a band below y - 160: in b0's band or the next.
  const int b1 = std::min(b0 + (int64_t{sh.y} + 40 >= int64_t{b0 + 1} * NeighbourBands::kBandHeight ? 1 : 0), g.bands - 1);
  int32_t best = INT32_MAX;
  int hit = 0;
  for (int b = b0; b <= b1; ++b) {
    const ChainBands::Entry* end = g.entries.data() + g.start[b + 1];
    const ChainBands::Entry* e = ReachStart(w, b, sh.x);
    for (; e != end && e->rank <= hiRank && e->rank < best; ++e) {
      if (TakesShot(w, sh, e->slot, ahead)) {
        best = e->rank;
        hit = e->slot;
        break;
      }
    }
  }
  return hit;
}

// ---- the cycle of one shot ----

// Energy left after flying `travelled`: near the launch value until close to the
// range, then steeply down to 0 at the range.
float DecayedEnergy(float range, float travelled) {
  if (!(range > 0) || !std::isfinite(range)) return 0;
  const double e = -static_cast<double>(range) * std::atan(40.0 * travelled / range - 40.0) / 1.55413;
  return e > 0 ? static_cast<float>(e) : 0.0f;
}

// A parent's shot is spent without effect on its newborn child.
bool ShotFromParentOfNewborn(const World& w, int shooter, int h) {
  if (!IsRobotSlot(shooter)) return false;
  const RobotRec& child = w.rob[h];
  return child.parentserial != 0 && w.rob[shooter].serial == child.parentserial && child.age <= 1;
}

void ApplyHit(World& w, int h, int s, int16_t type, int shooter) {
  const bool wall = w.rob[h].wall != 0;
  if (type >= 1 && type <= kMemTop) {
    MemoryShotHit(w, h, s);
    return;
  }
  switch (type) {
    case kFeed:
      if (!wall) FeedShotHit(w, h, s);
      break;
    case kEnergy:
      EnergyShotHit(w, h, s);
      break;
    case kVenom:
      if (h != shooter && !wall) VenomShotHit(w, h, s);
      break;
    case kWaste:
      if (!wall) WasteShotHit(w, h, s);
      break;
    case kPoison:
      if (h != shooter && !wall) PoisonShotHit(w, h, s);
      break;
    case kBody:
      if (!wall) BodyShotHit(w, h, s);
      break;
    case kVirus:
      if (!wall) VirusShotHit(w, h, s);
      break;
    default:
      break;  // type 0 and anything else hit without effect
  }
}

// The flight of shot s for one cycle, which reads nothing but the shot and the
// settings. True when it is spent.
inline bool FlyShot(World& w, int32_t s) {
  const SettRec& st = w.CurSett;
  ShotRec& sh = w.Shots[s];
  {
    if (sh.ttl > INT16_MIN) --sh.ttl;
    sh.oldx = sh.x;
    sh.oldy = sh.y;
    sh.x = num::SatLong(int64_t{sh.x} + sh.vx);
    sh.y = num::SatLong(int64_t{sh.y} + sh.vy);
    if (st.WrapTopBottom == 0) {
      if (sh.y < 0) {
        sh.y = 0;
        sh.vy = Neg16(sh.vy);
      }
      if (sh.y > st.FieldH) {
        sh.y = st.FieldH;
        sh.vy = Neg16(sh.vy);
      }
    }
    sh.travelled = num::Finite(sh.travelled + sh.speed);
    sh.shotnrg = DecayedEnergy(sh.range, sh.travelled);
  }
  return sh.shotnrg == 0;
}

// The rest of the cycle of shot s once its hit test found h.
void FinishShot(World& w, int32_t s, int h) {
  // An effect may send a shot back into this very slot: what is needed after the
  // effect is read now.
  const ShotRec& sh = w.Shots[s];
  const int32_t oldx = sh.oldx;
  const int32_t oldy = sh.oldy;
  const int16_t type = sh.shottype;
  const int shooter = sh.shooter;
  const int16_t ttl = sh.ttl;

  if (h > 0) {
    EndShot(w, s);
    w.Cycle.ShotHitRound[h] = w.Cycle.ShotRound;
    if (ShotFromParentOfNewborn(w, shooter, h)) return;
    ApplyHit(w, h, s, type, shooter);
    SenseShotHit(w, h, oldx, oldy, type);
    return;
  }
  if (ttl < 0) EndShot(w, s);
}

int HitTest(const World& w, ShotRec& sh, ShotAhead* ahead, bool placed);

void StepShot(World& w, int32_t s) {
  // Spent, but it still hits what it touches in this pass.
  if (FlyShot(w, s)) EndShot(w, s);
  ShotEdgeAndNode(w, s);
  FinishShot(w, s, HitTest(w, w.Shots[s], nullptr, w.Cycle.ShotBands.valid));
}

}  // namespace

// ---- table ----

bool ShotsAllocated(const ShotTable& w) { return !w.Shots.empty(); }

int32_t ShotsDim(const ShotTable& w) { return w.Shots.empty() ? 0 : static_cast<int32_t>(w.Shots.size() - 1); }

int32_t FreeShotSlot(ShotTable& w) {
  if (!ShotsAllocated(w)) {
    w.Shots.resize(kFirstShotSlots + 1);
    RebuildTree(w);
  } else if (!TreeFits(w)) {
    RebuildTree(w);
  }
  int32_t s = LowestFree(w);
  // A slot whose flag was set by hand since is not free after all.
  while (s != 0 && w.Shots[s].inuse != 0) {
    MarkSlot(w, s, false);
    s = LowestFree(w);
  }
  if (s == 0) {
    if (ShotsDim(w) >= kMaxShotSlots) return 0;
    GrowTable(w);
    s = ShotsDim(w);
  }
  if (s > w.TopShot) w.TopShot = s;
  return s;
}

void EndShot(ShotTable& w, int s) {
  if (!ValidShot(w, s)) return;
  w.Shots[s].inuse = 0;
  if (TreeFits(w)) MarkSlot(w, s, true);
}

double ShotChemCost(const World& w, int n) {
  if (!IsRobotSlot(n)) return 0;
  return num::Finite(static_cast<double>(w.CurSett.CostChem)) / TieShare<double>(w.rob[n]);
}

// ---- firing ----

void Shoot(World& w, int n) {
  if (!IsRobotSlot(n)) return;
  RobotRec& r = w.rob[n];
  int32_t t = r.mem[cell::shoot];
  const int32_t v = r.mem[cell::shootval];
  const double chem = ShotChemCost(w, n);
  const double nrg = num::Finite(static_cast<double>(r.nrg));

  double cost;
  double mv = 1;
  double mr = 1;
  if (v > 4) {
    cost = v;
    mv = std::log2(v / 2.0);
  } else if (v < -4) {
    cost = -v;
    mr = std::log2(-v / 2.0);
  } else {
    cost = num::RoundEven(chem);
  }
  if (nrg < cost && cost > 2 && nrg > 2) {
    cost = num::RoundEven(nrg);
    if (v > 0)
      mv = std::log2(cost);
    else
      mr = std::log2(cost);
  }

  const int32_t memTop = w.MemTop > 0 ? w.MemTop : kMemTop;
  if (t >= -1 && t > memTop) t %= memTop;

  auto pay = [&](double amount) { r.nrg = static_cast<float>(num::Finite(static_cast<double>(r.nrg) - amount)); };

  if (t == kFeed) {
    double e = r.body / 5.0;
    if (r.multibot != 0) e *= TieShare<double>(r);
    const int32_t a = num::ToLong(mv * num::RoundEven(num::Finite(e + 20)));
    pay(cost);
    LaunchShot(w, n, kFeed, a, static_cast<float>(mr));
  } else if (t >= 0) {
    LaunchShot(w, n, static_cast<int16_t>(t), v, 1.0f);  // a memory shot costs nothing
  } else if (t == kEnergy) {
    int32_t a = std::abs(v);
    if (a > nrg) a = num::ToLong(nrg);
    if (a == 0) a = num::ToLong(nrg / 100.0);
    pay(a + chem);
    LaunchShot(w, n, kEnergy, a, 1.0f);
  } else if (t == kVenom) {
    int32_t a = std::abs(v);
    const double venom = num::Finite(static_cast<double>(r.venom));
    if (venom < a) a = num::ToLong(venom);
    if (a == 0) a = num::ToLong(venom / 20.0);
    r.venom = static_cast<float>(venom - a);
    r.mem[cell::venom] = num::ToDna(r.venom);
    pay(chem);
    LaunchShot(w, n, kVenom, a, 1.0f);
  } else if (t == kWaste) {
    int32_t a = std::abs(v);
    const double waste = num::Finite(static_cast<double>(r.waste));
    if (waste < a) a = std::max<int32_t>(0, num::ToLong(waste));
    r.waste = static_cast<float>(waste - a);
    r.pwaste = static_cast<float>(r.pwaste + a / 100.0);
    pay(chem);
    LaunchShot(w, n, kWaste, a, 1.0f);
  } else if (t == kBody) {
    const double body = num::Finite(static_cast<double>(r.body));
    const double e = r.multibot != 0 ? body / 2.0 * TieShare<double>(r) + 10.0 : std::fabs(body) / 2.0 + 10.0;
    const int32_t a = num::ToLong(mv * num::RoundEven(e));
    pay(cost);
    LaunchShot(w, n, kBody, a, static_cast<float>(mr));
  }
  // Poison (-5), virus (-7) and anything below fire nothing here.

  r.mem[cell::shoot] = 0;
  r.mem[cell::shootval] = 0;
}

int LaunchShot(World& w, int n, int16_t type, int32_t value, float mr) {
  if (!IsRobotSlot(n)) return 0;
  const int32_t s = FreeShotSlot(w);
  if (s == 0) return 0;
  RobotRec& r = w.rob[n];
  ShotRec& sh = w.Shots[s];

  sh.shooter = static_cast<int16_t>(n);
  sh.fromspecies = r.specfile;  // the slot's string keeps its capacity
  sh.fromveg = r.isveg;

  const double grow = num::Finite(static_cast<double>(r.body)) / 800.0;
  sh.x = num::ToLong(r.x + kHalfBox + grow);
  sh.y = num::ToLong(r.y + kHalfBox + grow);
  sh.oldx = sh.x;
  sh.oldy = sh.y;

  value = num::SatDna(value);

  const float aim = num::Finite(r.aim);
  double d = aim;
  if (r.mem[cell::backshot] != 0) {
    d = NormAngle(static_cast<float>(aim - kPiApprox));
    r.mem[cell::backshot] = 0;
  }
  if (r.mem[cell::shotaim] != 0) {
    int32_t sa = r.mem[cell::shotaim];
    while (sa > 1256) sa -= 1256;
    while (sa < -1256) sa += 1256;
    d = aim - sa / 200.0;
    r.mem[cell::shotaim] = 0;
  }
  d += Random(w.rng, -2, 2) / 20.0;

  sh.vx = num::ToShort(num::RoundEven(kLaunchSpeed * std::cos(d)) + num::Finite(static_cast<double>(r.vx)));
  sh.vy = num::ToShort(num::RoundEven(-kLaunchSpeed * std::sin(d)) + num::Finite(static_cast<double>(r.vy)));
  sh.speed = kLaunchSpeed;
  sh.travelled = 0;

  sh.ShotColor = type == kEnergy ? kShotWhite : (type == kVirus ? kShotCyan : r.robcol);

  double range;
  if (type == kVirus) {
    range = std::min(20.0 * r.mem[cell::virfire], static_cast<double>(num::kDnaMax));
  } else if (r.multibody > 10) {
    range = mr * 60.0 * std::log(static_cast<double>(r.multibody));
  } else {
    range = mr * 360.0;
  }
  sh.range = static_cast<float>(num::Finite(range));
  sh.shotnrg = sh.range;

  sh.shotval = static_cast<int16_t>(value);
  sh.shottype = type;
  sh.ttl = kShotLife;
  sh.hitloc = static_cast<int16_t>(std::clamp<int>(r.mem[cell::vloc], 0, kMemTop));
  sh.hitval = r.mem[cell::venval];
  sh.shotdna.clear();
  sh.stored = StartNode(w, n, sh.x);
  TakeSlot(w, s);
  ShotEdgeAndNode(w, s);

  if (type == kVirus) {
    int32_t gene = value;
    LoadVirusGene(w, s, gene);
    SyncSlot(w, s);  // a gene that cannot be carried cancels the shot
    if (w.Shots[s].inuse == 0) return 0;
  }
  return s;
}

int SpawnShot(World& w, int32_t x, int32_t y, int32_t vx, int32_t vy, int16_t type, int owner,
              int32_t value, float energy, int32_t colour) {
  if (owner < 0 || owner > kMaxRobs) owner = 0;
  const int32_t s = FreeShotSlot(w);
  if (s == 0) return 0;
  const RobotRec& r = w.rob[owner];
  ShotRec& sh = w.Shots[s];

  sh.shooter = static_cast<int16_t>(owner);
  sh.fromspecies = r.specfile;
  sh.fromveg = r.isveg;
  sh.x = sh.oldx = x;
  sh.y = sh.oldy = y;
  sh.vx = num::ToShort(vx);
  sh.vy = num::ToShort(vy);
  sh.speed = num::ToShort(std::sqrt(static_cast<double>(sh.vx) * sh.vx + static_cast<double>(sh.vy) * sh.vy));
  sh.travelled = 0;
  sh.ShotColor = colour;
  sh.shotnrg = sh.range = num::Finite(energy);
  sh.shotval = num::SatDna(value);
  sh.shottype = type;
  sh.ttl = kShotLife;
  sh.hitloc = static_cast<int16_t>(std::clamp<int>(r.mem[cell::ploc], 0, kMemTop));
  sh.hitval = 0;
  sh.shotdna.clear();
  sh.stored = StartNode(w, owner, sh.x);
  TakeSlot(w, s);
  ShotEdgeAndNode(w, s);
  return s;
}

// ---- flight ----

void ShotEdgeAndNode(World& w, int s) {
  if (!ValidShot(w, s)) return;
  ShotRec& sh = w.Shots[s];
  const int32_t fw = w.CurSett.FieldW;
  if (w.CurSett.WrapLeftRight != 0) {
    if (sh.x < 0)
      sh.x = num::SatLong(int64_t{sh.x} + fw);
    else if (sh.x > fw)
      sh.x = num::SatLong(int64_t{sh.x} - fw);
  } else if (sh.x < 0) {
    sh.x = 0;
    sh.vx = Neg16(sh.vx);
  } else if (sh.x > fw) {
    sh.x = fw;
    sh.vx = Neg16(sh.vx);
  }
  sh.stored = NodeOf(w, sh.stored, sh.x);
}

namespace {

// placed: ShotEdgeAndNode has just placed the shot's node, on a chain in x order,
// where the walk from it would not move.
int HitTest(const World& w, ShotRec& sh, ShotAhead* ahead, bool placed) {
  const SettRec& st = w.CurSett;
  const bool insideY = sh.y >= 0 && sh.y <= st.FieldH;
  const bool insideX = sh.x >= 0 && sh.x <= st.FieldW;

  if (insideX && insideY) {
    const list& l = w.RobList;
    if (!placed) sh.stored = NodeOf(w, sh.stored, sh.x);
    if (sh.stored == list::head) return 0;
    if (w.Cycle.ShotBands.valid && sh.stored >= 0 && sh.stored < list::head && l.at(sh.stored).linked)
      return BandedHit(w, sh, w.Cycle.ShotBands.rankOf[sh.stored], ahead);
    int hit = 0;
    for (int32_t n = sh.stored; n != list::head && sh.x - static_cast<double>(l.xpos(n)) < kBox; n = l.prevorder(n)) {
      const int c = l.robn(n);
      if (IsRobotSlot(c) && TakesShot(w, sh, c, ahead)) hit = c;
    }
    return hit;
  }

  // Outside the field nothing is hit; the shot is brought back on each axis it left.
  if (!insideY) {
    if (st.WrapTopBottom != 0) {
      sh.y = num::SatLong(int64_t{sh.y} + (sh.y > st.FieldH ? -int64_t{st.FieldH} : int64_t{st.FieldH}));
    } else {
      sh.y = num::SatLong(int64_t{sh.y} - sh.vy);
      sh.vy = Neg16(sh.vy);
    }
  }
  if (!insideX) {
    if (st.WrapLeftRight != 0) {
      sh.x = num::SatLong(int64_t{sh.x} + (sh.x > st.FieldW ? -int64_t{st.FieldW} : int64_t{st.FieldW}));
    } else {
      sh.x = num::SatLong(int64_t{sh.x} - sh.vx);
      sh.vx = Neg16(sh.vx);
    }
  }
  return 0;
}

}  // namespace

int ShotHitTest(World& w, int s) {
  if (!ValidShot(w, s)) return 0;
  return HitTest(w, w.Shots[s], nullptr, false);
}

namespace {

// Below this many slots the pass is not worth handing to the workers.
constexpr int32_t kMinAhead = 128;

// What the flights done ahead left for the turn of each slot: an idle slot (which a
// shot may take during the pass), a shot whose turn has nothing left to do (it hits
// nothing whatever earlier hits do, and flies on), or a shot to finish.
constexpr uint8_t kIdleAtStart = 0;
constexpr uint8_t kQuiet = 1;
constexpr uint8_t kToFinish = 2;

// The flights and hit tests of the shots in use in slots 1..top, on all cores. Each
// reads the shot, the settings and the robots, and writes only its own slot: no
// robot moves during the pass, and the flight of a shot is its own. The hits are
// then applied in slot order, where a hit before a shot's turn may have changed a
// robot its test read.
void StepShotsAhead(World& w, int32_t top) {
  if (w.Cycle.ShotAheads.size() < w.Shots.size()) w.Cycle.ShotAheads.resize(w.Shots.size());
  if (w.Cycle.ShotAheadKind.size() < w.Shots.size()) w.Cycle.ShotAheadKind.resize(w.Shots.size());
  const auto body = [&w](int begin, int end) {
    for (int32_t s = begin + 1; s <= end; ++s) {
      if (w.Shots[s].inuse == 0) {
        w.Cycle.ShotAheadKind[s] = kIdleAtStart;
        continue;
      }
      ShotAhead& a = w.Cycle.ShotAheads[s];
      a.spent = FlyShot(w, s);
      ShotEdgeAndNode(w, s);
      a.reads = 0;
      a.hit = static_cast<int16_t>(HitTest(w, w.Shots[s], &a, w.Cycle.ShotBands.valid));
      a.expired = w.Shots[s].ttl < 0;
      const bool quiet = a.hit == 0 && a.reads == 0 && !a.spent && !a.expired;
      w.Cycle.ShotAheadKind[s] = quiet ? kQuiet : kToFinish;
    }
  };
  Workers(w).ParallelFor(top, body);
}

// Shot s's turn after its flight and test were done ahead. A shot that hits nothing
// is not read again here: its record was last written on another core.
void StepShotAhead(World& w, int32_t s, const ShotAhead& a) {
  if (a.spent) EndShot(w, s);
  int h = a.hit;
  bool again = a.reads < 0;
  for (int i = 0; i < a.reads && !again; ++i) again = w.Cycle.ShotHitRound[a.read[i]] == w.Cycle.ShotRound;
  if (again) h = HitTest(w, w.Shots[s], nullptr, w.Cycle.ShotBands.valid);
  if (h != 0)
    FinishShot(w, s, h);
  else if (a.expired)
    EndShot(w, s);
}

}  // namespace

void PrepareShotPass(World& w) {
  if (!ShotsAllocated(w)) return;
  if (!TreeFits(w)) RebuildTree(w);
  // Hits move no robot and leave the chain as it is, so the bands hold for the pass.
  BuildShotBands(w);
  w.Cycle.ShotPassReady = true;
}

void StepShots(World& w) {
  if (!ShotsAllocated(w)) return;
  if (!w.Cycle.ShotPassReady) PrepareShotPass(w);
  w.Cycle.ShotPassReady = false;
  // Shots made during the pass above the starting TopShot wait for the next cycle.
  const int32_t top = std::min(w.TopShot, ShotsDim(w));
  ++w.Cycle.ShotRound;
  const bool ahead = top >= kMinAhead && Workers(w).threads() > 1;
  if (ahead) StepShotsAhead(w, top);
  for (int32_t s = 1; s <= top; ++s) {
    // A slot in use when the pass began stays so until its own turn. (A slot taken
    // during the pass has no flight done ahead.)
    const uint8_t kind = ahead ? w.Cycle.ShotAheadKind[s] : kIdleAtStart;
    if (kind != kIdleAtStart) {
      if (IsFree(w, s)) MarkSlot(w, s, false);
      if (kind == kToFinish) StepShotAhead(w, s, w.Cycle.ShotAheads[s]);
      continue;
    }
    // SyncSlot, then the step of a slot in use; most slots are idle and agree.
    const bool idle = w.Shots[s].inuse == 0;
    if (IsFree(w, s) != idle) MarkSlot(w, s, idle);
    if (!idle) StepShot(w, s);
  }
  DropShotBands(w);
}
