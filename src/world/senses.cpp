#include "world/senses.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "common/mem_cells.h"
#include "common/numeric.h"
#include "common/robot_table.h"
#include "world/eye_sight.h"
#include "world/world_state.h"

namespace {

float Limit(float v, float cap) {
  if (!std::isfinite(v)) return 0.0f;
  return v > cap ? cap : (v < -cap ? -cap : v);
}

int16_t Neg(int16_t v) { return num::ToShort(-static_cast<double>(v)); }

// Clockwise angle, from the robot's aim, of the point (px, py), folded into 0..6.28;
// NaN when the robot's aim is broken.
float ContactAngle(const RobotRec& r, int32_t px, int32_t py) {
  const double dx = static_cast<double>(px) - (static_cast<double>(r.x) + 60.0);
  const double dy = static_cast<double>(py) - (static_cast<double>(r.y) + 60.0);
  float e;
  if (dx == 0) {
    e = dy > 0 ? 1.57f : (dy < 0 ? -1.57f : 0.0f);
  } else {
    double a = std::atan(dy / dx);
    if (dx < 0) a -= 3.14;
    e = static_cast<float>(a);
  }
  e = static_cast<float>(e - (6.28 - static_cast<double>(r.aim)));
  if (!std::isfinite(e)) return e;
  if (e > 1000.0f || e < -1000.0f) e = static_cast<float>(std::fmod(static_cast<double>(e), 6.28));
  while (e < 0) e = static_cast<float>(e + 6.28);
  while (e > 6.28) e = static_cast<float>(e - 6.28);
  return e;
}

// The quarter cell of an angle from ContactAngle: front, back, right, left, or 0 on a
// boundary.
int Quarter(float e, int front, int back, int right, int left) {
  if (e > 5.49 || e < 0.78) return front;
  if (e > 2.36 && e < 3.92) return back;
  if (e > 0.78 && e < 2.36) return right;
  if (e > 3.92 && e < 5.49) return left;
  return 0;
}

void EyesOf(World& w, int32_t node, int n);

}  // namespace

void UpdateSenses(World& w, int32_t node) {
  if (node == list::head || node == list::last) return;
  const int n = w.RobList.robn(node);
  if (!IsLiveRobot(w, n)) return;
  RobotRec& r = w.rob[n];

  SenseSun(w, n);
  if (r.useseyes != 0) EyesOf(w, node, n);
  if (IsLiveRobot(w, r.eyetarget)) ReadRefVars(w, n, r.eyetarget);

  r.vx = Limit(r.vx, 100.0f);
  r.vy = Limit(r.vy, 100.0f);
  r.nrg = Limit(r.nrg, 32000.0f);
  if (r.oldnrg < 0) r.oldnrg = 0;
  if (!(r.oldbody >= 0)) r.oldbody = 0;

  r.mem[cell::pain] = num::ToShort(static_cast<double>(r.oldnrg) - r.nrg);
  r.mem[cell::pleas] = num::ToShort(static_cast<double>(r.nrg) - r.oldnrg);
  r.mem[cell::bodyfall] = num::ToShort(static_cast<double>(r.oldbody) - r.body);
  r.mem[cell::bodyrise] = num::ToShort(static_cast<double>(r.body) - r.oldbody);
  r.oldnrg = num::ToLong(r.nrg);
  r.oldbody = num::Finite(r.body, 0.0f);

  r.mem[cell::nrg] = num::ToShort(r.nrg);
  r.mem[cell::fixed] = r.fixed != 0 ? 1 : 0;
  if (r.y <= 32000) r.mem[cell::depth] = num::ToShort(r.y);
  if (r.x <= 32000) r.mem[cell::xpos] = num::ToShort(r.x);
  r.mem[cell::daytime] = w.Daytime ? 1 : 0;
}

namespace {

// Where a scan writes what it sees: cells 500..510 and the robot in eye 5. The
// senses loop scans into the robot itself; the scans done ahead of it, on all
// cores, into a result per robot that the loop copies in at the scan's turn.
struct EyeSink {
  int16_t* cells;  // cells[0] is the first of kEyeCells
  int16_t* target;
  bool* hasTarget;  // may be null
  // A scan done ahead, on another core: no robot comes or goes while it runs, so
  // whether a robot is in use can come from the bands, built just before, instead
  // of the first line of its record, which the main thread keeps writing.
  bool ahead = false;
};

// What a scan knows of the looking robot once: its place and facing.
struct Viewer {
  double x, y, ca, sa;
};

void LookAt(const World& w, const RobotRec& r, const Viewer& v, int c, int32_t& D, bool wantDistance,
            const EyeSink& sink);
void FillInto(const EyeSink& sink, int c, int offset, int halfwidth, int32_t u);
inline bool Sighting(const World& w, const RobotRec& r, int c, int32_t& D, bool wantDistance, int* offset, int* half,
              int16_t* value = nullptr, const uint8_t* live = nullptr);

// Most candidates of a scan lie well outside the narrow cone in which they could be
// seen. A dot product against a lower bound of the cone's cosine turns them away
// before the bearing's arc tangent; the test that decides stays the one in LookAt.
// cos(120 / u + 0.5 + 0.01) for a distance u, u clamped into the table: the cone
// narrows as u grows, so the last entry bounds every farther u from below.
constexpr int kConeTable = 1500;
const std::array<float, kConeTable + 1> kConeCosines = [] {
  std::array<float, kConeTable + 1> t{};
  for (int u = 0; u <= kConeTable; ++u) {
    const double half = (u == 0 ? 1e9 : 120.0 / u) + 0.5 + 0.01;
    t[u] = half >= 3.14159 ? -2.0f : static_cast<float>(std::cos(half)) - 1e-4f;
  }
  return t;
}();

// True when a candidate at (cx, cy) and squared distance D >= 2 surely lies outside
// the cone.
bool SurelyUnseen(const Viewer& v, int32_t cx, int32_t cy, int32_t D) {
  const double d = std::sqrt(static_cast<double>(D));
  // The eyes' distance u (two Newton steps from above) is never below d - 1: a
  // smaller u only widens the cone, so the test stays on the safe side. d > 1.
  const int64_t u = std::min<int64_t>(static_cast<int64_t>(d) - 1, kConeTable);
  const double dx = static_cast<double>(cx) - v.x;
  const double dy = v.y - cy;  // upward positive
  const double dot = dx * v.ca + dy * v.sa;
  return dot < kConeCosines[u] * d;
}

// One candidate of a scan: in range, then in the cone.
inline void Consider(const World& w, const RobotRec& r, const Viewer& v, int c, int32_t cx, int32_t cy, int64_t f,
                     int range, int64_t rr, const EyeSink& sink) {
  const int64_t g = std::llabs(static_cast<int64_t>(r.y) - cy);
  if (g >= range) return;
  const int64_t d = f * f + g * g;
  if (d >= rr) return;
  int32_t D = static_cast<int32_t>(d);
  if (D >= 2 && SurelyUnseen(v, cx, cy, D)) return;
  LookAt(w, r, v, c, D, false, sink);
}

// The walk of a scan along the x-index (step -1: left, +1: right), away from the
// robot's own place until a robot at or beyond the bound in x.
void ScanIndex(const World& w, const RobotRec& r, const Viewer& v, int bound, int range, int step,
               const EyeSink& sink) {
  const int64_t rr = static_cast<int64_t>(range) * range;
  for (int i = r.xrank + step; i >= 0 && i < kRobSlots; i += step) {
    const int c = w.Index.SlotAt(i);
    if (c < 1 || c > kMaxRobs) return;
    const int64_t f = std::llabs(static_cast<int64_t>(r.x) - w.Index.Pos(c).x);
    if (!(f < bound)) return;
    Consider(w, r, v, c, w.Index.Pos(c).x, w.Index.Pos(c).y, f, range, rr, sink);
  }
}

// The same walk over the bands that a view of this range reaches. The index is
// sorted while the bands are valid, so the distance in x grows along each band's
// walk and the first robot at the bound ends it. Whether a robot is seen does not
// depend on the others, and neither does what it leaves in the eyes, each eye
// keeping the largest value; only which robot eye 5 takes depends on the order of
// the walk: the first of those with the largest value. So the bands are walked
// one after the other and that choice is made by rank.
constexpr int kMaxBandsMerged = 8;

// Eye 5's pick among the robots of one scan.
struct EyeFivePick {
  int16_t value;     // to beat: what eye 5 held before the scan, then the best seen
  bool found = false;
  int rank = 0, slot = 0;
};

// The eyes a robot seen at offset, half width half and eye value v covers, each
// raised to v; pick updated when it covers eye 5.
inline void FillSeen(int16_t* mid, int offset, int half, int16_t v, int rank, int slot, int step, EyeFivePick& pick) {
  if (offset <= -20) return;
  if (half > 5) half = 5;
  const int lo = offset - half, hi = offset + half;
  for (int j = std::max(lo, -4), last = std::min(hi, 4); j <= last; ++j) mid[j] = std::max(mid[j], v);
  if (lo <= 0 && 0 <= hi &&
      (v > pick.value || (v == pick.value && pick.found && (step > 0 ? rank < pick.rank : rank > pick.rank)))) {
    pick.value = v;
    pick.found = true;
    pick.rank = rank;
    pick.slot = slot;
  }
}

bool ScanBands(const World& w, const RobotRec& r, const Viewer& v, int bound, int range, int step,
               const EyeSink& sink) {
  const NeighbourBands& g = w.Index.Bands();
  const int64_t ylo = static_cast<int64_t>(r.y) - range + 1, yhi = static_cast<int64_t>(r.y) + range - 1;
  const int b0 = BandOf(g, ylo), b1 = BandOf(g, yhi);
  if (b1 - b0 + 1 > kMaxBandsMerged) return false;
  if (bound <= 0) return true;  // the first robot of the walk already ends it
  const NeighbourBands::Entry* e = g.entries.data();
  const int rank = r.xrank;
  const int64_t rr = static_cast<int64_t>(range) * range;
  int16_t* mid = &sink.cells[cell::eye5 - kEyeCells.first];
  EyeFivePick pick{mid[0]};
  const uint8_t* live = sink.ahead && g.live.size() == kRobSlots ? g.live.data() : nullptr;
  const int32_t* upTo =
      rank >= 0 && static_cast<size_t>(rank + 1) * g.bands <= g.upTo.size() ? &g.upTo[static_cast<size_t>(rank) * g.bands]
                                                                              : nullptr;
  for (int b = b0; b <= b1; ++b) {
    const int lo = g.start[b], hi = g.start[b + 1];
    // The first entry of the band past the robot's own rank.
    int i = upTo ? lo + upTo[b]
                 : static_cast<int>(std::upper_bound(e + lo, e + hi, rank,
                                                     [](int rk, const NeighbourBands::Entry& a) { return rk < a.rank; }) -
                                    e);
    if (step < 0) {
      --i;
      if (i >= lo && e[i].rank == rank) --i;  // the robot itself
    }
    // i lies in [lo - 1, hi] here, so the walk ends exactly at the band's end on its side.
    for (const int end = step > 0 ? hi : lo - 1; i != end; i += step) {
      const NeighbourBands::Entry& c = e[i];
      const int64_t f = std::llabs(static_cast<int64_t>(r.x) - c.x);
      if (!(f < bound)) break;
      const int64_t gy = std::llabs(static_cast<int64_t>(r.y) - c.y);
      const int64_t d = f * f + gy * gy;  // f and gy stay below 2^31: no overflow
      if (d >= rr) continue;              // then gy < range too
      int32_t D = static_cast<int32_t>(d);
      if (D >= 2 && SurelyUnseen(v, c.x, c.y, D)) continue;
      int offset, half;
      int16_t value;
      if (Sighting(w, r, c.slot, D, false, &offset, &half, &value, live))
        FillSeen(mid, offset, half, value, c.rank, c.slot, step, pick);
    }
  }
  if (pick.found) {
    *sink.target = static_cast<int16_t>(pick.slot);
    if (sink.hasTarget) *sink.hasTarget = true;
  }
  return true;
}

void ScanSideInto(const World& w, int bound, int n, int range, int step, const Viewer& v, const EyeSink& sink) {
  if (!IsLiveRobot(w, n) || !w.Index.InIndex(n)) return;
  const RobotRec& r = w.rob[n];
  if (w.Index.Bands().valid && ScanBands(w, r, v, bound, range, step, sink)) return;
  ScanIndex(w, r, v, bound, range, step, sink);
}

Viewer ViewerOf(World& w, int n) {
  const RobotRec& r = w.rob[n];
  const TrigPair t = w.Index.Trig(n, r.aim);
  return {static_cast<double>(r.x), static_cast<double>(r.y), t.c, t.s};
}

// EyeScan's work, into a sink; the cells are cleared first.
void EyeScanInto(World& w, int n, int range, const EyeSink& sink) {
  for (int c = 0; c <= kEyeCells.last - kEyeCells.first; ++c) sink.cells[c] = 0;
  const RobotRec& r = w.rob[n];
  const Viewer v = ViewerOf(w, n);
  const double a = r.aim;
  if (a <= 0.785 || a >= 5.498) {
    ScanSideInto(w, range, n, range, +1, v, sink);
  } else if (a >= 2.356 && a <= 3.927) {
    ScanSideInto(w, range, n, range, -1, v, sink);
  } else {
    // The x-extents, to each side, of a view of 45 degrees either side of the aim.
    const double k = range == kEyeRange ? 1018.0 : static_cast<double>(num::ToLong(range * 0.707107));
    const int p = num::ToLong((static_cast<double>(r.aimx) - r.aimy) * k);
    const int q = num::ToLong((static_cast<double>(r.aimx) + r.aimy) * k);
    if (a < 2.356) {
      ScanSideInto(w, -p, n, range, -1, v, sink);
      ScanSideInto(w, q, n, range, +1, v, sink);
    } else if (a > 3.927) {
      ScanSideInto(w, -q, n, range, -1, v, sink);
      ScanSideInto(w, p, n, range, +1, v, sink);
    }
  }
}

EyeSink SinkOf(RobotRec& r) { return {r.mem.Block<kEyeCells>(), &r.eyetarget, nullptr}; }

}  // namespace

void EyeScan(World& w, int32_t node, int range) {
  if (node == list::head || node == list::last) return;
  const int n = w.RobList.robn(node);
  if (!IsLiveRobot(w, n)) return;
  EyeScanInto(w, n, range, SinkOf(w.rob[n]));
}

void ScanLeft(World& w, int bound, int n, int range) {
  if (IsLiveRobot(w, n)) ScanSideInto(w, bound, n, range, -1, ViewerOf(w, n), SinkOf(w.rob[n]));
}
void ScanRight(World& w, int bound, int n, int range) {
  if (IsLiveRobot(w, n)) ScanSideInto(w, bound, n, range, +1, ViewerOf(w, n), SinkOf(w.rob[n]));
}

// Parts of a few robots each, so that the senses loop finds its first results soon.
constexpr int kEyePartsPerThread = 16;

void ScanEyesAhead(World& w) {
  WorkerPool& pool = Workers(w);
  pool.Finish();
  ++w.Cycle.EyeRound;
  w.Cycle.EyeJobs.clear();
  for (int32_t nd = w.RobList.firstnode(); nd != list::last; nd = w.RobList.nextnode(nd)) {
    const int n = w.RobList.robn(nd);
    if (!IsLiveRobot(w, n)) continue;
    const RobotRec& r = w.rob[n];
    if (r.corpse || r.wall || r.useseyes == 0) continue;
    w.Cycle.EyeJobs.push_back(static_cast<int16_t>(n));
    w.Cycle.EyeQueued[n] = w.Cycle.EyeRound;
  }
  w.Cycle.EyeScansLoop = [&w](int begin, int end) {
    const uint32_t round = w.Cycle.EyeRound;
    for (int i = begin; i < end; ++i) {
      const int n = w.Cycle.EyeJobs[i];
      EyeResult& res = w.Cycle.EyeResults[n];
      res.hasTarget = false;
      EyeScanInto(w, n, kEyeRange, {res.cells.data(), &res.target, &res.hasTarget, true});
      std::atomic_ref<uint32_t>(w.Cycle.EyeStamp[n]).store(round, std::memory_order_release);
    }
  };
  pool.Launch(static_cast<int>(w.Cycle.EyeJobs.size()), w.Cycle.EyeScansLoop, kEyePartsPerThread);
}

bool EyesAheadRunning(World& w) { return Workers(w).Launched(); }

void FinishEyesAhead(World& w) { Workers(w).Finish(); }

void ForgetEyesAhead(World& w) {
  FinishEyesAhead(w);
  ++w.Cycle.EyeRound;
}

namespace {
// Robot n's scan done ahead, once it has ended; the loop takes a part of the scans
// itself rather than wait while one is left, and sleeps until a part ends when a
// worker runs the one it needs.
const EyeResult& EyesAheadOf(World& w, int n) {
  std::atomic_ref<uint32_t> stamp(w.Cycle.EyeStamp[n]);
  WorkerPool& pool = Workers(w);
  while (stamp.load(std::memory_order_acquire) != w.Cycle.EyeRound)
    if (!pool.RunOnePart()) pool.AwaitSomePart();
  return w.Cycle.EyeResults[n];
}

// The eye scan of the senses update: the one done ahead when there is one.
void EyesOf(World& w, int32_t node, int n) {
  RobotRec& r = w.rob[n];
  if (w.Cycle.EyeQueued[n] != w.Cycle.EyeRound) {
    EyeScan(w, node, kEyeRange);
    return;
  }
  const EyeResult& res = EyesAheadOf(w, n);
  std::copy(res.cells.begin(), res.cells.end(), r.mem.Block<kEyeCells>());
  // A robot taken out by the user during a yield of this loop is never a target.
  if (res.hasTarget && IsLiveRobot(w, res.target)) r.eyetarget = res.target;
  w.Cycle.EyeQueued[n] = 0;
  w.Cycle.EyeStamp[n] = 0;
}

// SeeRobot's work. The candidate's place comes from the packed positions, and its
// record is fetched only when its answer matters: when it would be seen, or when
// the caller wants the distance back (the scans do not). True when the candidate
// is seen, with where it falls on the eyes; D becomes the distance whenever the
// candidate is live. Inlined into the band walk, where it runs for every robot
// in view: the call and its spills were about a fifth of its instructions. live,
// when given, says by slot which robots are in use.
[[gnu::always_inline]] inline bool Sighting(const World& w, const RobotRec& r, int c, int32_t& D, bool wantDistance,
                                            int* offset, int* half, int16_t* value, const uint8_t* live) {
  if (D < 2) return false;
  if (c < 1 || c > kMaxRobs) return false;
  const NeighbourIndex::XY t = w.Index.Pos(c);

  const int64_t u = sight::Distance(D);
  const sight::ByDistance at = sight::AtDistance(u);
  int off = 0;
  const bool visible =
      sight::InCone(static_cast<int64_t>(t.x) - r.x, static_cast<int64_t>(r.y) - t.y, r.aim, at.cone, &off);
  if (!visible && !wantDistance) return false;
  if (!(live ? live[c] != 0 : IsLiveRobot(w, c))) return false;
  D = static_cast<int32_t>(u);
  if (!visible) return false;
  *offset = off;
  *half = at.half;
  if (value) *value = at.value;
  return true;
}

void LookAt(const World& w, const RobotRec& r, const Viewer& v, int c, int32_t& D, bool wantDistance,
            const EyeSink& sink) {
  int offset, half;
  if (Sighting(w, r, c, D, wantDistance, &offset, &half)) FillInto(sink, c, offset, half, D);
}

void FillInto(const EyeSink& sink, int c, int offset, int halfwidth, int32_t u) {
  if (u < 1) return;
  if (offset <= -20) return;
  if (halfwidth > 5) halfwidth = 5;
  const int16_t v = sight::EyeValue(u);
  for (int i = -halfwidth; i <= halfwidth; ++i) {
    const int j = offset + i;
    if (std::abs(j) < 5) {
      int16_t& eye = sink.cells[cell::eye5 - kEyeCells.first + j];
      if (eye < v) {
        eye = v;
        if (j == 0) {
          *sink.target = static_cast<int16_t>(c);
          if (sink.hasTarget) *sink.hasTarget = true;
        }
      }
    }
  }
}

}  // namespace

void SeeRobot(World& w, int n, int c, int32_t& D) {
  if (!IsLiveRobot(w, n)) return;
  LookAt(w, w.rob[n], ViewerOf(w, n), c, D, true, SinkOf(w.rob[n]));
}

void FillEyes(World& w, int n, int c, int offset, int halfwidth, int32_t u) {
  if (!IsLiveRobot(w, n)) return;
  FillInto(SinkOf(w.rob[n]), c, offset, halfwidth, u);
}

void ReadRefVars(World& w, int n, int t) {
  if (!IsLiveRobot(w, n) || !IsLiveRobot(w, t)) return;
  RobotRec& r = w.rob[n];
  const RobotRec& s = w.rob[t];

  for (int i = 1; i <= 8; ++i) r.mem[cell::refup + i - 1] = s.cmdcounts[i];
  r.eyetargetserial = s.serial;
  r.mem[cell::refnrg] = s.nrg < 32001 ? num::ToShort(num::Finite(s.nrg, 0.0f)) : 32000;
  r.mem[cell::refage] = num::ToShort(s.age);
  r.mem[cell::in1] = s.mem[cell::out1];
  r.mem[cell::in2] = s.mem[cell::out2];
  r.mem[cell::refaim] = s.mem[cell::aim];
  r.mem[cell::reftie] = s.cmdcounts[9];
  r.mem[cell::seeshell] = num::ToShort(s.shell);
  r.mem[cell::seebody] = num::ToShort(s.body);
  r.mem[cell::seeypos] = s.mem[cell::depth];
  r.mem[cell::seexpos] = s.mem[cell::xpos];

  const TrigPair trig = w.Index.Trig(n, r.aim);
  const double ca = trig.c, sa = trig.s;
  r.mem[cell::seefwdv] = num::ToShort(s.vx * ca - s.vy * sa - r.mem[cell::ownfwdv]);
  r.mem[cell::seebackv] = Neg(r.mem[cell::seefwdv]);
  r.mem[cell::seerightv] = num::ToShort(s.vx * sa + s.vy * ca - r.mem[cell::ownrightv]);
  r.mem[cell::seeleftv] = Neg(r.mem[cell::seerightv]);
  const double rv = r.mem[cell::seerightv];
  const double fv = r.mem[cell::seefwdv];
  r.mem[cell::seespeed] = num::ToShort(std::sqrt(rv * rv + fv * fv));

  r.mem[cell::refpoison] = s.mem[cell::poison];
  r.mem[cell::refvenom] = s.mem[cell::venom];
  r.mem[cell::refkills] = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(s.killcount) & 0xFFFFu));
  r.mem[cell::seemulti] = s.multibot != 0 ? 1 : 0;
  const int loc = r.mem[cell::memloc];
  if (loc >= 1 && loc <= kMemTop) r.mem[cell::memval] = s.mem[loc];
  r.mem[cell::reffixed] = s.fixed != 0 ? 1 : 0;
  r.mem[cell::venom] = num::ToShort(r.venom);
  r.mem[cell::poison] = num::ToShort(r.poison);
}

void SenseTouch(World& w, int n, int32_t px, int32_t py) {
  if (!IsLiveRobot(w, n)) return;
  RobotRec& r = w.rob[n];
  const float e = ContactAngle(r, px, py);
  const int q = Quarter(e, cell::hitup, cell::hitdn, cell::hitdx, cell::hitsx);
  if (q != 0) r.mem[q] = 1;
  r.mem[cell::hit] = 1;
}

void SenseShotHit(World& w, int n, int32_t px, int32_t py, int16_t kind) {
  if (!IsLiveRobot(w, n)) return;
  RobotRec& r = w.rob[n];
  const float e = ContactAngle(r, px, py);
  const int q = Quarter(e, cell::shup, cell::shdn, cell::shdx, cell::shsx);
  if (q != 0) r.mem[q] = kind;
  r.mem[cell::hitdir] = num::ToShort(static_cast<double>(e) * 200.0);
  r.mem[cell::hitkind] = kind;
}

void SenseSun(World& w, int n) {
  if (!IsLiveRobot(w, n)) return;
  RobotRec& r = w.rob[n];
  r.mem[cell::sun] = 0;
  if (r.aim > 1.39 && r.aim < 1.75) r.mem[cell::sun] = 1;
}
