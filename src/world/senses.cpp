#include "world/senses.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "common/mem_cells.h"
#include "common/numeric.h"
#include "common/world.h"
#include "world/x_index.h"

namespace {

bool Live(const World& w, int n) { return n >= 1 && n <= kMaxRobs && w.rob[n].inuse != 0; }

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

}  // namespace

void UpdateSenses(World& w, int32_t node) {
  if (node == list::head || node == list::last) return;
  const int n = w.RobList.robn(node);
  if (!Live(w, n)) return;
  RobotRec& r = w.rob[n];

  SenseSun(w, n);
  if (r.useseyes != 0) EyeScan(w, node, kEyeRange);
  if (Live(w, r.eyetarget)) ReadRefVars(w, n, r.eyetarget);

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

void EyeScan(World& w, int32_t node, int range) {
  if (node == list::head || node == list::last) return;
  const int n = w.RobList.robn(node);
  if (!Live(w, n)) return;
  RobotRec& r = w.rob[n];
  for (int c = kEyeCells.first; c <= kEyeCells.last; ++c) r.mem[c] = 0;

  const double a = r.aim;
  if (a <= 0.785 || a >= 5.498) {
    ScanRight(w, range, n, range);
  } else if (a >= 2.356 && a <= 3.927) {
    ScanLeft(w, range, n, range);
  } else {
    // The x-extents, to each side, of a view of 45 degrees either side of the aim.
    const double k = range == kEyeRange ? 1018.0 : static_cast<double>(num::ToLong(range * 0.707107));
    const int p = num::ToLong((static_cast<double>(r.aimx) - r.aimy) * k);
    const int q = num::ToLong((static_cast<double>(r.aimx) + r.aimy) * k);
    if (a < 2.356) {
      ScanLeft(w, -p, n, range);
      ScanRight(w, q, n, range);
    } else if (a > 3.927) {
      ScanLeft(w, -q, n, range);
      ScanRight(w, p, n, range);
    }
  }
}

namespace {
void LookAt(World& w, int n, int c, int32_t& D, bool wantDistance);

// What a scan knows of the looking robot once: its place and facing.
struct Viewer {
  double x, y, ca, sa;
};

// Most candidates of a scan lie well outside the narrow cone in which they could be
// seen. A dot product against a lower bound of the cone's cosine turns them away
// before the bearing's arc tangent; the test that decides stays the one in LookAt.
// cos(120 / u + 0.5 + 0.01) for a distance u, u clamped into the table: the cone
// narrows as u grows, so the last entry bounds every farther u from below.
constexpr int kConeTable = 1500;
const std::array<float, kConeTable + 1>& ConeCosines() {
  static const std::array<float, kConeTable + 1> table = [] {
    std::array<float, kConeTable + 1> t{};
    for (int u = 0; u <= kConeTable; ++u) {
      const double half = (u == 0 ? 1e9 : 120.0 / u) + 0.5 + 0.01;
      t[u] = half >= 3.14159 ? -2.0f : static_cast<float>(std::cos(half)) - 1e-4f;
    }
    return t;
  }();
  return table;
}

// True when candidate c at squared distance D surely lies outside the cone.
bool SurelyUnseen(const World& w, const Viewer& v, int c, int32_t D) {
  const double d = std::sqrt(static_cast<double>(D));
  // The eyes' distance u (two Newton steps from above) is never below d - 1: a
  // smaller u only widens the cone, so the test stays on the safe side.
  const int64_t u = std::clamp<int64_t>(static_cast<int64_t>(d) - 1, 0, kConeTable);
  const double dx = static_cast<double>(w.Pos[c].x) - v.x;
  const double dy = v.y - w.Pos[c].y;  // upward positive
  const double dot = dx * v.ca + dy * v.sa;
  return dot < ConeCosines()[u] * d;
}

Viewer ViewerOf(const RobotRec& r) {
  return {static_cast<double>(r.x), static_cast<double>(r.y), std::cos(static_cast<double>(r.aim)),
          std::sin(static_cast<double>(r.aim))};
}
}  // namespace

namespace {

// The walk of ScanLeft (step -1) and ScanRight (step +1): away from the robot's own
// place in the index until a robot at or beyond the bound in x.
void ScanSide(World& w, int bound, int n, int range, int step) {
  if (!Live(w, n) || !InXIndex(w, n)) return;
  const RobotRec& r = w.rob[n];
  const Viewer v = ViewerOf(r);
  const int64_t rr = static_cast<int64_t>(range) * range;
  for (int i = r.xrank + step; i >= 0 && i < kRobSlots; i += step) {
    const int c = w.XIndex[i];
    if (c < 1 || c > kMaxRobs) return;
    const int64_t f = std::llabs(static_cast<int64_t>(r.x) - w.Pos[c].x);
    if (!(f < bound)) return;
    const int64_t g = std::llabs(static_cast<int64_t>(r.y) - w.Pos[c].y);
    if (g < range) {
      const int64_t d = f * f + g * g;
      if (d < rr) {
        int32_t D = static_cast<int32_t>(d);
        if (D >= 2 && SurelyUnseen(w, v, c, D)) continue;
        LookAt(w, n, c, D, false);
      }
    }
  }
}

}  // namespace

void ScanLeft(World& w, int bound, int n, int range) { ScanSide(w, bound, n, range, -1); }
void ScanRight(World& w, int bound, int n, int range) { ScanSide(w, bound, n, range, +1); }

namespace {

// SeeRobot's work. The candidate's place comes from the packed positions, and its
// record is fetched only when its answer matters: when it would be seen, or when
// the caller wants the distance back (the scans do not).
void LookAt(World& w, int n, int c, int32_t& D, bool wantDistance) {
  if (D < 2) return;
  if (!Live(w, n) || c < 1 || c > kMaxRobs) return;
  const RobotRec& r = w.rob[n];
  const World::XY t = w.Pos[c];

  const double dx = static_cast<double>(t.x) - r.x;
  const double dy = static_cast<double>(r.y) - t.y;  // upward positive
  double b;
  if (dx == 0) {
    b = dy > 0 ? 1.5705 : (dy < 0 ? -1.5705 : 0.0);
  } else {
    b = std::atan(dy / dx);
    if (dx < 0) b += 3.141;
  }
  if (dx >= 0 && b < 0) b += 6.282;

  double a = r.aim;
  if (b > 2.35575 && a < 1.5705) b -= 6.282;
  if (a > 2.35575 && b < 1.5705) a -= 6.282;

  // Two Newton steps from a fixed start: the eye values are made with this distance.
  const double dd = D;
  const int64_t o = num::RoundClamp(dd / 1280.0 + 320.0, 1, INT32_MAX);
  const int64_t s = num::RoundClamp((o + dd / o) * 0.5, 1, INT32_MAX);
  const int64_t u = num::RoundClamp((s + dd / s) * 0.5, 1, INT32_MAX);

  const double diff = b - a;
  const bool visible = std::fabs(diff) < 120.0 / u + 0.5;
  if (!visible && !wantDistance) return;
  if (!Live(w, c)) return;
  D = static_cast<int32_t>(u);
  if (visible) {
    const int offset = num::ToShort(-diff * 5.0);
    const int half = num::ToShort(300.0 / u);
    FillEyes(w, n, c, offset, half, static_cast<int32_t>(u));
  }
}

}  // namespace

void SeeRobot(World& w, int n, int c, int32_t& D) {
  if (c >= 1 && c <= kMaxRobs) SyncPos(w, c);
  LookAt(w, n, c, D, true);
}

void FillEyes(World& w, int n, int c, int offset, int halfwidth, int32_t u) {
  if (!Live(w, n) || u < 1) return;
  if (offset <= -20) return;
  if (halfwidth > 5) halfwidth = 5;
  RobotRec& r = w.rob[n];
  const int16_t v = num::ToShort((120.0 / u) * 100.0);
  for (int i = -halfwidth; i <= halfwidth; ++i) {
    const int j = offset + i;
    if (std::abs(j) < 5) {
      int16_t& eye = r.mem[cell::eye5 + j];
      if (eye < v) {
        eye = v;
        if (j == 0) r.eyetarget = static_cast<int16_t>(c);
      }
    }
  }
}

void ReadRefVars(World& w, int n, int t) {
  if (!Live(w, n) || !Live(w, t)) return;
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

  const double ca = std::cos(static_cast<double>(r.aim));
  const double sa = std::sin(static_cast<double>(r.aim));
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
  if (!Live(w, n)) return;
  RobotRec& r = w.rob[n];
  const float e = ContactAngle(r, px, py);
  const int q = Quarter(e, cell::hitup, cell::hitdn, cell::hitdx, cell::hitsx);
  if (q != 0) r.mem[q] = 1;
  r.mem[cell::hit] = 1;
}

void SenseShotHit(World& w, int n, int32_t px, int32_t py, int16_t kind) {
  if (!Live(w, n)) return;
  RobotRec& r = w.rob[n];
  const float e = ContactAngle(r, px, py);
  const int q = Quarter(e, cell::shup, cell::shdn, cell::shdx, cell::shsx);
  if (q != 0) r.mem[q] = kind;
  r.mem[cell::hitdir] = num::ToShort(static_cast<double>(e) * 200.0);
  r.mem[cell::hitkind] = kind;
}

void SenseSun(World& w, int n) {
  if (!Live(w, n)) return;
  RobotRec& r = w.rob[n];
  r.mem[cell::sun] = 0;
  if (r.aim > 1.39 && r.aim < 1.75) r.mem[cell::sun] = 1;
}
