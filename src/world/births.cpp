#include "world/births.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/mem_cells.h"
#include "common/numeric.h"
#include "common/robot_table.h"
#include "dna/crossover.h"
#include "dna/dna_bookkeeping.h"
#include "dna/mutation.h"
#include "world/league_tag.h"
#include "world/motion.h"
#include "world/portals.h"
#include "world/senses.h"
#include "world/ties.h"
#include "world/world_state.h"

namespace {

struct Spot {
  int32_t x = 0;
  int32_t y = 0;
};

// A parent that can still give birth: a listed slot that was neither removed nor
// marked dead earlier in this cycle (a mating or a script may have ended it).
bool LiveParent(const World& w, int n) {
  if (n < 1 || n > kMaxRobs) return false;
  const RobotRec& r = w.rob[n];
  return r.inuse != 0 && r.dead == 0;
}

// Whether FreeRobSlot would find a slot, without taking one (taking one raises
// LastSerial and TopSlot).
bool HasFreeSlot(const World& w) {
  for (int i = 1; i <= kMaxRobs; ++i)
    if (i > w.TopSlot || w.rob[i].inuse == 0) return true;
  return false;
}

int16_t PlusOne(int16_t v) { return v < INT16_MAX ? static_cast<int16_t>(v + 1) : v; }

// The child's box corner 156 units along the parent's aim, as it is: on a side that
// does not wrap, a spot beyond the edge is kept and the next movement's edge step
// moves the child back; on a side that wraps SpotOccupied refuses a box that
// crosses the edge.
Spot SpotAhead(const RobotRec& p) {
  const float aim = num::Finite(p.aim, 0.0f);
  int64_t sx = static_cast<int64_t>(p.x) + ForwardComponent(aim, kBirthDistance, 0, 0, 0);
  int64_t sy = static_cast<int64_t>(p.y) + SideComponent(aim, kBirthDistance, 0, 0, 0);
  sx = std::clamp<int64_t>(sx, INT32_MIN, INT32_MAX);
  sy = std::clamp<int64_t>(sy, INT32_MIN, INT32_MAX);
  return {static_cast<int32_t>(sx), static_cast<int32_t>(sy)};
}


// The child's DNA from whole genes of both parents, written into the 101 zero units
// the child holds.
void CrossParentsDna(World& w, int a, int b, int c) { CrossDna(w, w.rob[a].dna, w.rob[b].dna, w.rob[c].dna); }

// The tie that joins a newborn to a parent for its first cycles.
void BirthTie(World& w, int parent, int child, int16_t countdown) {
  TieRobots(w, parent, child, kBirthTieLength, countdown, 0);
}

// Steps shared by both births once the child has its slot: clean cells and ties,
// place and orient it facing the parent, mark it live and list it.
void PlaceChild(World& w, int c, int parent, Spot spot) {
  const RobotRec& p = w.rob[parent];
  RobotRec& k = w.rob[c];
  k.mem.fill(0);
  k.ties.fill(TieEnd{});

  w.Index.Move(c, spot.x, spot.y);
  k.vx = num::Finite(p.vx);
  k.vy = num::Finite(p.vy);
  k.robcol = p.robcol;
  k.startx = k.x;
  k.starty = k.y;
  float aim = static_cast<float>(num::Finite(p.aim, 0.0f) + 3.14);  // the child faces its parent
  if (aim > 6.28f) aim = static_cast<float>(aim - 6.28);
  w.Index.SetAim(c, aim);
  k.aimx = std::cos(aim);
  k.aimy = std::sin(aim);

  // 32000 means "no request" in the turning and tie-angle cells.
  k.mem[cell::setaim] = 32000;
  k.mem[cell::fixang] = 32000;
  k.mem[cell::tieang1] = 32000;
  k.mem[cell::tieang2] = 32000;
  k.mem[cell::tieang3] = 32000;
  k.mem[cell::tieang4] = 32000;

  k.inuse = num::kTrue;
  k.corpse = 0;
  k.dead = 0;
  k.generation = PlusOne(p.generation);
  k.borncycle = w.CurSett.CycleCount;
  // From the parent's node: the child stands a step from it in x.
  w.RobList.addrobot(static_cast<int16_t>(c), k.x, w.RobList.searchrob(static_cast<int16_t>(parent)));
  k.defcount = 1;
  k.pos = 1;
  k.sp = 1;
  k.useseyes = 0;
}

// The tables every DNA change must rebuild.
void RebuildDnaTables(World& w, int c) {
  MakeGeneTable(w, c);
  CountDnaCommandsAndTag(w, c);
  CountDnaConds(w, c);
  w.rob[c].dnasize = static_cast<int16_t>(std::clamp(DnaLength(w.rob[c].dna), 0, int{INT16_MAX}));
}

// One parent's share of a mating after the child's total was limited to 32000:
// scaled down with the others so that no parent pays more than its own share.
int32_t LimitedShare(int32_t share, int64_t total) {
  if (total <= num::kDnaMax) return share;
  return num::ToLong(static_cast<double>(share) * num::kDnaMax / static_cast<double>(total));
}

}  // namespace

bool SpotOccupied(const World& w, int32_t x, int32_t y, int n) {
  auto takes = [&](int i, int32_t rx, int32_t ry) {
    return i != n && std::llabs(int64_t{ry} - y) < kSpotClearance && std::llabs(int64_t{rx} - x) < kSpotClearance &&
           w.rob[i].inuse != 0;
  };
  if (w.RobList.recentOverflow()) {
    const int top = std::min<int>(w.TopSlot, kMaxRobs);
    for (int i = 1; i <= top; ++i)
      if (takes(i, w.rob[i].x, w.rob[i].y)) return true;
  } else {
    // Births run after the x-index was rebuilt and before anything moved again, so
    // the robots near x are a window of the index (binary search on the packed
    // positions); the robots added since the rebuild are looked at one by one.
    const int count = std::clamp<int>(w.Index.Count(), 0, kRobSlots);
    int lo = 0, hi = count;
    while (lo < hi) {
      const int mid = (lo + hi) / 2;
      const int k = w.Index.SlotAt(mid);
      if (k >= 1 && k <= kMaxRobs && w.Index.Pos(k).x <= int64_t{x} - kSpotClearance) lo = mid + 1;
      else hi = mid;
    }
    for (int i = lo; i < count; ++i) {
      const int k = w.Index.SlotAt(i);
      if (k < 1 || k > kMaxRobs) break;
      if (w.Index.Pos(k).x >= int64_t{x} + kSpotClearance) break;
      if (takes(k, w.rob[k].x, w.rob[k].y)) return true;
    }
    for (int i = 0; i < w.RobList.recentCount(); ++i) {
      const int k = w.RobList.recent(i);
      if (k >= 1 && k <= kMaxRobs && takes(k, w.rob[k].x, w.rob[k].y)) return true;
    }
  }
  const SettRec& s = w.CurSett;
  if (s.WrapLeftRight == -1 && (x < 0 || int64_t{x} + kSpotClearance > s.FieldW)) return true;
  if (s.WrapTopBottom == -1 && (y < 0 || int64_t{y} + kSpotClearance > s.FieldH)) return true;
  return false;
}

int16_t SplitRobot(World& w, int n, int per) {
  if (n == -1) n = w.FocusRob;
  if (!LiveParent(w, n)) return 0;
  RobotRec& p = w.rob[n];
  if (p.isveg != 0 && w.VegCount > w.CurSett.VegPopCap) return 0;
  per = std::clamp(per, 1, 99);
  const int16_t bshare = num::ToShort(per * static_cast<double>(p.body) / 100);
  if (!(p.nrg > 0)) return 0;

  const Spot spot = SpotAhead(p);
  if (SpotOccupied(w, spot.x, spot.y, n)) return 0;
  if (p.fixed != 0 && InDownloadZone(w, static_cast<float>(spot.x), static_cast<float>(spot.y))) return 0;

  // A full table makes no child, and nothing has been charged yet.
  const int16_t c = FreeRobSlot(w);
  if (c == 0) return 0;
  w.CurSett.BirthsTotal = num::CountUp(w.CurSett.BirthsTotal);
  RobotRec& k = w.rob[c];

  k.dna = p.dna;  // reuses the slot's capacity where it suffices
  const int vars = std::clamp<int>(p.varcount, 0, kMaxVars);
  std::copy_n(p.varlist.begin() + 1, vars, k.varlist.begin() + 1);
  k.varcount = static_cast<int16_t>(vars);
  std::copy_n(p.mutrates.begin(), kMutRates, k.mutrates.begin());
  k.MutEnabled = p.MutEnabled;
  std::copy_n(p.Skin.begin(), 13, k.Skin.begin());

  PlaceChild(w, c, n, spot);

  const int32_t eshare = num::ToLong(static_cast<double>(p.nrg) / 100 * per);
  const int32_t wshare = num::ToLong(per * static_cast<double>(p.waste) / 100);
  const int32_t pshare = num::ToLong(per * static_cast<double>(p.pwaste) / 100);
  p.nrg -= static_cast<float>(eshare);
  p.waste -= static_cast<float>(wshare);
  p.pwaste -= static_cast<float>(pshare);
  p.body -= bshare;
  p.radius = p.body / 800;

  k.body = bshare;
  k.radius = static_cast<float>(bshare) / 800;
  k.mass = static_cast<float>(bshare) / 10000 + 1;
  k.waste = static_cast<float>(wshare);
  k.pwaste = static_cast<float>(pshare);

  p.mem[cell::nrg] = num::ToShort(p.nrg);
  p.mem[cell::body] = num::ToShort(p.body);
  p.sons = PlusOne(p.sons);

  k.nrg = static_cast<float>(eshare);
  k.oldnrg = eshare;
  k.mem[cell::nrg] = num::ToShort(eshare);
  k.poisoned = 0;
  k.parentserial = p.serial;
  k.specfile = p.specfile;
  k.sender = p.sender;
  k.isveg = p.isveg;
  k.fixed = p.fixed;
  if (k.fixed != 0) k.mem[cell::fixpos] = 1;
  k.serial = w.LastSerial;
  k.shape = p.shape;

  int32_t d = kBirthDistance;
  SeeRobot(w, n, c, d);
  SeeRobot(w, c, n, d);

  // mrepro mutates ten times as often; the divisor works on a copy of the rates
  // inside the round, so the child keeps its parent's rates (a 0 stays "never").
  const int divisor = p.mem[cell::mrepro] < 1 ? 1 : 10;
  const RestartWatch watch(w.Starts);
  MutateDna(w, c, divisor);
  if (watch.Restarted()) return 0;  // a new simulation started during the round's yield
  if (k.inuse == 0) return 0;        // a script removed the child

  if (!CheckDnaFlow(k.dna)) {
    // The malformed child hands back exactly what it took; it dies next cycle.
    if (p.inuse != 0) {
      p.nrg += static_cast<float>(eshare);
      p.body += bshare;
      p.radius = p.body / 800;
    }
    k.nrg = 0;
    k.body = 0;
    k.radius = 0;
    k.mass = 1;
  }

  RebuildDnaTables(w, c);
  if (p.inuse != 0) BirthTie(w, n, c, kSplitTieCountdown);
  p.oldnrg = num::ToLong(p.nrg);
  return c;
}

int16_t MateRobots(World& w, int a, int b) {
  if (a == b || !LiveParent(w, a) || !LiveParent(w, b)) return 0;
  RobotRec& ra = w.rob[a];
  RobotRec& rb = w.rob[b];
  // Two robots that see each other are queued both ways; the first mating uses up
  // both requests, so the second one makes no second child.
  if (ra.mem[cell::sexrepro] <= 0 || rb.mem[cell::sexrepro] <= 0) return 0;

  const double dx = static_cast<double>(ra.x) - rb.x;
  const double dy = static_cast<double>(ra.y) - rb.y;
  if (!(std::sqrt(dx * dx + dy * dy) > kMatingMinDistance)) return 0;

  const int pa = std::clamp<int>(ra.mem[cell::sexrepro], 1, 99);
  const int pb = std::clamp<int>(rb.mem[cell::sexrepro], 1, 99);

  int32_t ea = num::ToLong(static_cast<double>(ra.nrg) / 100 * pa);
  int32_t eb = num::ToLong(static_cast<double>(rb.nrg) / 100 * pb);
  const int64_t e = int64_t{ea} + eb;
  ea = LimitedShare(ea, e);
  eb = LimitedShare(eb, e);

  int32_t ba = num::ToLong(pa * static_cast<double>(ra.body) / 100);
  int32_t bb = num::ToLong(pb * static_cast<double>(rb.body) / 100);
  const int64_t bsum = int64_t{ba} + bb;
  ba = LimitedShare(ba, bsum);
  bb = LimitedShare(bb, bsum);

  // A full table makes no child, and the parents keep everything (the DNA cost too).
  if (!HasFreeSlot(w)) return 0;

  ra.nrg -= static_cast<float>(ra.dnasize * 1.5);
  rb.nrg -= static_cast<float>(rb.dnasize * 1.5);
  if (!(ra.nrg > 0) || !(rb.nrg > 0)) return 0;  // the cost stays paid

  const Spot spot = SpotAhead(ra);
  if (ra.fixed != 0 && InDownloadZone(w, static_cast<float>(spot.x), static_cast<float>(spot.y))) return 0;

  const int16_t c = FreeRobSlot(w);
  if (c == 0) return 0;
  w.CurSett.BirthsTotal = num::CountUp(w.CurSett.BirthsTotal);
  RobotRec& k = w.rob[c];

  // After the DNA cost a parent may hold less than its share: it gives what it has.
  ea = std::clamp<int32_t>(ea, 0, num::FloorLong(ra.nrg));
  eb = std::clamp<int32_t>(eb, 0, num::FloorLong(rb.nrg));
  ba = std::max<int32_t>(ba, 0);
  bb = std::max<int32_t>(bb, 0);
  const int32_t energy = ea + eb;
  const int32_t body = ba + bb;

  k.dna.assign(101, DnaUnit{});
  CrossParentsDna(w, a, b, c);
  AddReadVars(w, c);

  for (int i = 0; i < kMutRates; ++i)
    k.mutrates[i] = num::ToLong((static_cast<double>(ra.mutrates[i]) + rb.mutrates[i]) / 2);
  for (int j = 0; j <= 12; ++j) k.Skin[j] = num::ToShort((static_cast<double>(ra.Skin[j]) + rb.Skin[j]) / 2);

  PlaceChild(w, c, a, spot);

  for (RobotRec* p : {&ra, &rb}) {
    const bool first = p == &ra;
    p->nrg -= static_cast<float>(first ? ea : eb);
    p->body -= static_cast<float>(first ? ba : bb);
    p->mem[cell::nrg] = num::ToShort(p->nrg);
    p->mem[cell::body] = num::ToShort(p->body);
    p->radius = p->body / 800;
    p->sons = PlusOne(p->sons);
  }
  ra.mem[cell::sexrepro] = 0;
  rb.mem[cell::sexrepro] = 0;

  k.nrg = static_cast<float>(energy);
  k.body = static_cast<float>(body);
  k.radius = static_cast<float>(body) / 800;
  k.poisoned = 0;
  k.mass = static_cast<float>(body) / 10000 + 1;
  k.parentserial = ra.serial;
  k.specfile = ra.specfile;
  k.sender = ra.sender;
  k.isveg = ra.isveg;
  k.fixed = ra.fixed;
  if (k.fixed != 0) k.mem[cell::fixpos] = 1;
  k.corpse = 0;
  k.MutEnabled = ra.MutEnabled;
  k.serial = w.LastSerial;
  k.shape = ra.shape;

  int32_t d = kBirthDistance;
  SeeRobot(w, b, c, d);
  SeeRobot(w, a, c, d);
  SeeRobot(w, c, a, d);
  SeeRobot(w, c, b, d);

  const RestartWatch watch(w.Starts);
  MutateDna(w, c);
  if (watch.Restarted()) return 0;  // a new simulation started during the round's yield
  if (k.inuse == 0) return 0;        // a script removed the child

  if (!CheckDnaFlow(k.dna)) k.nrg = 0;

  RebuildDnaTables(w, c);
  if (ra.inuse != 0) BirthTie(w, a, c, kMatingTieCountdown);
  if (rb.inuse != 0) BirthTie(w, b, c, kMatingTieCountdown);
  ra.oldnrg = num::ToLong(ra.nrg);
  rb.oldnrg = num::ToLong(rb.nrg);
  return c;
}
