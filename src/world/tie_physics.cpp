#include "world/tie_physics.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/geometry.h"
#include "common/mem_cells.h"
#include "common/numeric.h"
#include "common/robot_table.h"
#include "world/motion.h"
#include "world/portals.h"
#include "world/ties.h"
#include "world/world_state.h"

namespace {

constexpr int kBreakLength = 1000;  // a tie stretched beyond this breaks
constexpr int16_t kMaxStiff = 40;

// A robot whose ties act this cycle.
bool TiedRobot(const RobotRec& r) { return r.inuse != 0 && r.corpse == 0 && r.tiecount > 0; }

double Distance(const RobotRec& a, const RobotRec& b) {
  const double dx = static_cast<double>(a.x) - static_cast<double>(b.x);
  const double dy = static_cast<double>(a.y) - static_cast<double>(b.y);
  return std::sqrt(dx * dx + dy * dy);
}

// Adds to a force accumulator; a broken amount is dropped rather than spread.
void Push(float& acc, double v) {
  const double s = static_cast<double>(acc) + v;
  if (std::isfinite(s)) acc = static_cast<float>(s);
}

// One spring pass over end k of robot n. Returns whether the tie was cut, so that
// the caller looks at the end that moved into place k.
bool SpringEnd(World& w, int n, int k) {
  RobotRec& r = w.rob[n];
  TieEnd& e = r.ties[k];
  const int64_t len = static_cast<int64_t>(e.restlen) + e.shrink;
  const double L = static_cast<double>(std::clamp<int64_t>(len, INT32_MIN, INT32_MAX));
  e.shrink = 0;
  const int p = e.partner;
  if (p == n) return false;
  RobotRec& q = w.rob[p];

  // Spring: the pull grows with the square of the stretch.
  const float fdx = static_cast<float>(static_cast<double>(r.x) - static_cast<double>(q.x));
  const float fdy = static_cast<float>(static_cast<double>(r.y) - static_cast<double>(q.y));
  float t = std::sqrt(fdx * fdx + fdy * fdy);
  if (t == 0.0f) t = 0.01f;
  const double dx = fdx, dy = fdy;
  const double a = std::fabs(t - L) * 0.1 * static_cast<double>(w.TieSpringK);
  const double fx = a * (dx - L * dx / t);
  const double fy = a * (dy - L * dy / t);
  const double mr = UsableMass(r.mass), mq = UsableMass(q.mass);
  Push(r.ax, -fx / mr);
  Push(r.ay, -fy / mr);
  Push(q.ax, fx / mq);
  Push(q.ay, fy / mq);

  // Damping of the relative speed.
  int16_t& stiff = r.mem[cell::stifftie];
  if (stiff > kMaxStiff) stiff = kMaxStiff;
  const double limit = kMaxStiff - stiff;
  const double hx = (static_cast<double>(r.vx) - r.ax) - (static_cast<double>(q.ax) + q.vx);
  const double hy = (static_cast<double>(r.vy) - r.ay) - (static_cast<double>(q.ay) + q.vy);
  if (std::fabs(hx) > limit || std::fabs(hy) > limit) {
    // A broken velocity is not averaged into a partner's.
    const float rvx = num::Finite(r.vx), qvx = num::Finite(q.vx), rvy = num::Finite(r.vy), qvy = num::Finite(q.vy);
    const float mx = (qvx + rvx) / 2;
    r.vx = (rvx + mx) / 2;
    q.vx = (mx + qvx) / 2;
    const float my = (qvy + rvy) / 2;
    r.vy = (rvy + my) / 2;
    q.vy = (my + qvy) / 2;
  }

  // Countdown; a birth tie hands the inherited cells 971..990 on during 20 cycles.
  int16_t c = e.countdown;
  if (std::abs(c) > 1) {
    c = static_cast<int16_t>(c > 0 ? c - 1 : c + 1);
    e.countdown = c;
    if (c >= 48 && c <= 67) {
      const int cellno = 1038 - c;
      if (r.mem[cellno] == 0 && q.mem[cellno] != 0) r.mem[cellno] = q.mem[cellno];
    }
  }
  if (e.countdown == -2) {
    HardenTie(w, n, k);
    if (const int b = FindBackTie(w, p, n)) HardenTie(w, p, b);
  } else if (e.countdown == 1) {
    CutTieEnd(w, n, k);
    return true;
  }
  if (t > kBreakLength) {
    CutTieEnd(w, n, k);
    return true;
  }
  return false;
}

void BendRobot(World& w, int n) {
  RobotRec& r = w.rob[n];
  float sum = 0;
  int count = 0;
  for (int k = 1; k <= kMaxTies && TieInUse(r, k); ++k) {
    ++count;
    TieEnd& e = r.ties[k];
    if (e.angfixed == 0) continue;
    RobotRec& q = w.rob[e.partner];
    const float theta = AngleTo(r.x, r.y, q.x, q.y);
    const float current = AngleDiff(theta, r.aim);
    const float wanted = e.ang + e.bend;
    const float err = AngleDiff(current, wanted);
    e.bend = 0;
    const double d = num::RoundEven(Distance(r, q));
    const float h = err * 0.3f;
    const double fx = static_cast<double>(num::RoundClamp(-std::sin(theta) * h * d / 10.0, -100, 100));
    const double fy = static_cast<double>(num::RoundClamp(-std::cos(theta) * h * d / 10.0, -100, 100));
    Push(q.ax, -fx);
    Push(q.ay, -fy);
    Push(r.ax, fx);
    Push(r.ay, fy);
    sum += err;
  }
  r.tieangcorr = NormAngle(sum / static_cast<float>(count));
  w.Index.SetAim(n, NormAngle(r.tieangcorr + r.aim));
  r.aimx = std::cos(r.aim);
  r.aimy = std::sin(r.aim);
}

void SwimEnd(World& w, int n, int k) {
  RobotRec& r = w.rob[n];
  const int p = r.ties[k].partner;
  if (p == n) return;
  RobotRec& q = w.rob[p];
  const int32_t mx = num::ToLong((static_cast<double>(q.vx) + r.vx) / 2.0);
  const int32_t my = num::ToLong((static_cast<double>(q.vy) + r.vy) / 2.0);
  const float theta = AngleTo(r.x, r.y, q.x, q.y);
  const float phi = AngleTo(0, 0, mx, my) - theta;
  const double s = num::RoundEven(std::sqrt(static_cast<double>(mx) * mx + static_cast<double>(my) * my));
  const double d = num::RoundEven(Distance(r, q));
  const float f = static_cast<float>(std::sin(phi) * s * d * static_cast<double>(w.CurSett.SwimFactor));
  const double fx = static_cast<double>(num::ToLong(std::sin(theta) * f / 800.0));
  const double fy = static_cast<double>(num::ToLong(std::cos(theta) * f / 800.0));
  Push(r.ax, fx);
  Push(r.ay, fy);
  Push(q.ax, fx);
  Push(q.ay, fy);
}

}  // namespace

namespace {

// The tied robots of the main chain, in its order. Tie physics makes no tie, so a
// robot left out stays untied through all three steps; one that loses its ties on
// the way is passed over by the same tests as before.
void GatherTied(World& w) {
  w.Cycle.TiedJobs.clear();
  for (int32_t nd = w.RobList.firstnode(); nd != list::last; nd = w.RobList.nextnode(nd)) {
    const int n = w.RobList.robn(nd);
    if (IsLiveRobot(w, n) && TiedRobot(w.rob[n])) w.Cycle.TiedJobs.push_back(static_cast<int16_t>(n));
  }
}

void SpringsOfTied(World& w) {
  for (const int n : w.Cycle.TiedJobs) {
    if (!IsLiveRobot(w, n) || !TiedRobot(w.rob[n])) continue;
    for (int k = 1; k <= kMaxTies && TieInUse(w.rob[n], k);)
      if (!SpringEnd(w, n, k)) ++k;
  }
}

void ClearSpareAngles(World& w) {
  for (int32_t nd = w.RobList.firstnode(); nd != list::last; nd = w.RobList.nextnode(nd)) {
    const int n = w.RobList.robn(nd);
    if (n >= 1 && n <= kMaxRobs) w.rob[n].spareang = 0;
  }
}

void BendingOfTied(World& w) {
  for (const int n : w.Cycle.TiedJobs) {
    if (!IsLiveRobot(w, n) || !TiedRobot(w.rob[n]) || !TieInUse(w.rob[n], 1)) continue;
    BendRobot(w, n);
  }
}

void SwimOfTied(World& w) {
  for (const int n : w.Cycle.TiedJobs) {
    if (!IsLiveRobot(w, n) || !TiedRobot(w.rob[n])) continue;
    for (int k = 1; k <= kMaxTies && TieInUse(w.rob[n], k); ++k) SwimEnd(w, n, k);
  }
}

}  // namespace

void TieSprings(World& w) {
  GatherTied(w);
  SpringsOfTied(w);
}

void TieBending(World& w) {
  GatherTied(w);
  ClearSpareAngles(w);
  BendingOfTied(w);
}

void TieSwim(World& w) {
  GatherTied(w);
  SwimOfTied(w);
}

namespace {

// The chain visits the records in no order the hardware can guess: a scout four
// nodes ahead asks for the three lines of a record that the walk below reads. (It
// moves through the reference: a helper that only gave hints would count as doing
// nothing and its call be dropped.)
void ScoutForForces(const World& w, int32_t& scout) {
  if (scout == list::last) return;
  const RobotRec& r = w.rob[w.RobList.robn(scout)];
  __builtin_prefetch(&r.inuse);
  __builtin_prefetch(&r.spareang);
  __builtin_prefetch(&r.tiecount);
  scout = w.RobList.nextnode(scout);
}

}  // namespace

void ResetForcesAndTiePhysics(World& w) {
  // None of the three steps reads what another writes, and the in-portal's push
  // after them touches forces only.
  w.Cycle.TiedJobs.clear();
  int32_t scout = w.RobList.firstnode();
  for (int i = 0; i < 4; ++i) ScoutForForces(w, scout);
  for (int32_t nd = w.RobList.firstnode(); nd != list::last; nd = w.RobList.nextnode(nd)) {
    ScoutForForces(w, scout);
    const int n = w.RobList.robn(nd);
    if (n < 1 || n > kMaxRobs) continue;
    RobotRec& r = w.rob[n];
    r.spareang = 0;
    if (r.inuse == 0) continue;
    ResetForce(w, r);
    if (TiedRobot(r)) w.Cycle.TiedJobs.push_back(static_cast<int16_t>(n));
  }
  RepelFromInPortal(w);
  SpringsOfTied(w);
  BendingOfTied(w);
  SwimOfTied(w);
}

void MultibotThrust(World& w, int n) {
  if (!IsLiveRobot(w, n)) return;
  RobotRec& r = w.rob[n];
  r.mass = RobotMass(r.body, r.shell);
  const double vmax = 30.0 / (r.mass / 2.0);
  const float aim = num::Finite(r.aim);
  const double ca = std::cos(static_cast<double>(aim)), sa = std::sin(static_cast<double>(aim));
  r.backvel = num::ToLong(-ca * num::Finite(r.vx) + sa * num::Finite(r.vy));

  const int16_t up = r.mem[cell::up], dn = r.mem[cell::dn], sx = r.mem[cell::sx], dx = r.mem[cell::dx];
  const double move = w.CurSett.MoveFactor;
  const double tx = ForwardComponent(aim, up, dn, dx, sx) * move;
  const double ty = SideComponent(aim, up, dn, dx, sx) * move;

  Push(r.ax, tx);
  Push(r.ay, ty);
  r.ax = num::Finite(static_cast<float>(r.ax / r.mass));
  r.ay = num::Finite(static_cast<float>(r.ay / r.mass));
  const double v = std::sqrt(static_cast<double>(r.ax) * r.ax + static_cast<double>(r.ay) * r.ay) + r.backvel;
  if (v > vmax) {
    const double f = v / vmax;
    r.ax = static_cast<float>(r.ax / f);
    r.ay = static_cast<float>(r.ay / f);
  }

  for (int k = 1; k <= kMaxTies && TieInUse(r, k); ++k) {
    RobotRec& q = w.rob[r.ties[k].partner];
    Push(q.ax, tx);
    Push(q.ay, ty);
  }
}
