#include "world/motion.h"

#include <bit>
#include <cmath>
#include <cstdlib>

#include "common/geometry.h"
#include "common/mem_cells.h"
#include "common/numeric.h"
#include "common/rng.h"
#include "common/robot_table.h"
#include "world/collisions.h"
#include "world/organisms.h"
#include "world/portals.h"
#include "world/ties.h"
#include "world/world_state.h"

namespace {

constexpr float kMinMass = 0.6f;
constexpr double kVelCap = 32000;
constexpr int16_t kNoAim = 32000;  // setaim holding this asks for nothing
constexpr int16_t kFullTurn = 1256;  // a whole turn in cell units (6.28 x 200)

// A velocity or force that went NaN or infinite is dropped rather than carried on.
float Sane(float v) { return num::Finite(v, 0.0f); }

// Difference of two cells, saturated at the 16-bit range instead of wrapping.
int16_t Sub16(int16_t a, int16_t b) {
  const int32_t d = static_cast<int32_t>(a) - static_cast<int32_t>(b);
  return static_cast<int16_t>(d > INT16_MAX ? INT16_MAX : (d < INT16_MIN ? INT16_MIN : d));
}

// A cell takes the value only when its rounded form fits in 16 bits.
void StoreIfFits(RobotRec& r, int c, double v) {
  if (!std::isfinite(v)) return;
  const double k = num::RoundEven(v);
  if (k < INT16_MIN || k > INT16_MAX) return;
  r.mem[c] = static_cast<int16_t>(k);
}

// A cell takes the negation of another, as StoreIfFits would take it: a whole
// number needs no rounding, and only -(-32768) does not fit.
void StoreNegated(RobotRec& r, int c, int from) {
  const int32_t v = -static_cast<int32_t>(r.mem[from]);
  if (v <= INT16_MAX) r.mem[c] = static_cast<int16_t>(v);
}

// The inner box of the field a robot's place must keep to: up to W x H.
struct EdgeBox {
  int32_t W, H;
};
EdgeBox EdgeBoxOf(const SettRec& s) { return {s.FieldW - 120, s.FieldH - 120}; }

// Whether r stands on or beyond an edge, where CheckEdges has something to do.
bool AtAnEdge(const RobotRec& r, EdgeBox b) { return r.x <= 0 || r.x >= b.W || r.y <= 0 || r.y >= b.H; }

// Wrapping moves robot t's whole organism so that its member nearest to (x, y)
// lands within one unit of that point.
void MoveToPoint(World& w, int t, int32_t x, int32_t y) {
  MoveOrganism(w, t, x, y);
}

// r's mass from its body and shell, and that mass's speed cap, worked out again only
// when body or shell differ (bit for bit) from the ones the memo was made for.
const MassMemo& MassOf(RobotRec& r) {
  MassMemo& m = r.massmemo;
  const uint32_t body = std::bit_cast<uint32_t>(r.body);
  const uint32_t shell = std::bit_cast<uint32_t>(r.shell);
  if (body != m.body || shell != m.shell) {
    m.body = body;
    m.shell = shell;
    m.mass = RobotMass(r.body, r.shell);
    m.maxvel = SpeedCapOf(m.mass);
  }
  return m;
}

// The speed cap of r's present mass. The memo's mass came out of UsableMass, which
// leaves its own results as they are, so a mass with the memo's bits has its cap.
double SpeedCap(const RobotRec& r) {
  if (std::bit_cast<uint32_t>(r.mass) == std::bit_cast<uint32_t>(r.massmemo.mass)) return r.massmemo.maxvel;
  return SpeedCapOf(UsableMass(r.mass));
}

}  // namespace

float UsableMass(float m) {
  if (!std::isfinite(m)) return 1.0f;
  return m < kMinMass ? kMinMass : m;
}

double SpeedCapOf(float mass) { return 30.0 / (mass / 2.0); }

float RobotMass(float body, float shell) {
  const double m = static_cast<double>(body) / 10000.0 + 1.0 + static_cast<double>(shell) / 200.0;
  return UsableMass(static_cast<float>(m));
}

int16_t ForwardComponent(float a, int16_t x1, int16_t x2, int16_t y1, int16_t y2) {
  return ForwardComponent(std::cos(static_cast<double>(a)), std::sin(static_cast<double>(a)), x1, x2, y1, y2);
}

int16_t SideComponent(float a, int16_t x1, int16_t x2, int16_t y1, int16_t y2) {
  return SideComponent(std::cos(static_cast<double>(a)), std::sin(static_cast<double>(a)), x1, x2, y1, y2);
}

int16_t ForwardComponent(double ca, double sa, int16_t x1, int16_t x2, int16_t y1, int16_t y2) {
  const double v = ca * Sub16(x1, x2) + sa * Sub16(y1, y2);
  return static_cast<int16_t>(num::RoundClamp(v, -32767, 32767));
}

int16_t SideComponent(double ca, double sa, int16_t x1, int16_t x2, int16_t y1, int16_t y2) {
  const double v = -sa * Sub16(x1, x2) + ca * Sub16(y1, y2);
  return static_cast<int16_t>(num::RoundClamp(v, -32767, 32767));
}

int XSign(const World& w, int a, int b) { return w.rob[a].x >= w.rob[b].x ? 1 : -1; }
int YSign(const World& w, int a, int b) { return w.rob[a].y >= w.rob[b].y ? 1 : -1; }
int XSignRev(const World& w, int a, int b) { return w.rob[b].x >= w.rob[a].x ? 1 : -1; }
int YSignRev(const World& w, int a, int b) { return w.rob[b].y >= w.rob[a].y ? 1 : -1; }

void ResetForce(World& w, RobotRec& r) {
  const double b = w.CurSett.Brownian;
  if (b == 0) {
    // Random(-0, 0) gives 0 whatever it draws: the two draws are still made, in
    // the same order, without the arithmetic around them.
    w.rng.Next();
    w.rng.Next();
    r.ax = Sane(static_cast<float>(int32_t{0}));
    r.ay = Sane(static_cast<float>(w.CurSett.Gravity + int32_t{0}));
    return;
  }
  r.ax = Sane(static_cast<float>(Random(w.rng, -b, b)));
  r.ay = Sane(static_cast<float>(w.CurSett.Gravity + Random(w.rng, -b, b)));
}

void ResetForces(World& w) {
  for (int32_t nd = w.RobList.firstnode(); nd != list::last; nd = w.RobList.nextnode(nd)) {
    const int n = w.RobList.robn(nd);
    if (IsLiveRobot(w, n)) ResetForce(w, w.rob[n]);
  }
  RepelFromInPortal(w);
}

void StopMomentum(World& w) {
  for (int32_t nd = w.RobList.firstnode(); nd != list::last; nd = w.RobList.nextnode(nd)) {
    const int n = w.RobList.robn(nd);
    if (n < 1 || n > kMaxRobs) continue;
    w.rob[n].vx = 0;
    w.rob[n].vy = 0;
  }
}

void ApplyThrust(World& w, int n) {
  if (!IsLiveRobot(w, n)) return;
  RobotRec& r = w.rob[n];
  const SettRec& s = w.CurSett;

  const MassMemo& mm = MassOf(r);
  r.mass = mm.mass;
  const double maxvel = mm.maxvel;

  // Speeds beyond the cap (or broken ones) are brought back before anything reads them.
  auto cap = [](float v) {
    if (!std::isfinite(v)) return 0.0f;
    return static_cast<float>(v > kVelCap ? kVelCap : (v < -kVelCap ? -kVelCap : v));
  };
  r.vx = cap(r.vx);
  r.vy = cap(r.vy);
  r.ax = Sane(r.ax);
  r.ay = Sane(r.ay);

  const float aim0 = num::Finite(r.aim, 0.0f);
  const TrigPair t0 = w.Index.Trig(n, aim0);
  r.backvel = num::ToLong(-t0.c * r.vx + t0.s * r.vy);

  const int16_t up = r.mem[cell::up];
  const int16_t dn = r.mem[cell::dn];
  const int16_t sx = r.mem[cell::sx];
  const int16_t dx = r.mem[cell::dx];
  r.mem[cell::up] = r.mem[cell::dn] = r.mem[cell::sx] = r.mem[cell::dx] = 0;

  // Countdowns of the venom and poison effects. A broken (NaN) count ends at once.
  if (r.paralyzed != 0) {
    r.paraleft -= 1;
    r.mem[cell::paraleft] = num::ToShort(r.paraleft);
    if (!(r.paraleft >= 1)) {
      r.paralyzed = 0;
      r.paraloc = 0;
      r.paraval = 0;
    }
  }
  if (r.poisoned != 0) {
    r.poisleft -= 1;
    r.mem[cell::poisleft] = num::ToShort(r.poisleft);
    if (!(r.poisleft >= 1)) {
      r.poisoned = 0;
      r.poisonloc = 0;
      r.poisleft = 0;
    }
  }

  // Turning.
  if (r.mem[cell::aimsx] > kFullTurn) r.mem[cell::aimsx] = kFullTurn;
  if (r.mem[cell::aimdx] > kFullTurn) r.mem[cell::aimdx] = kFullTurn;
  double aim = aim0;
  if (r.mem[cell::setaim] != kNoAim) {
    int v = r.mem[cell::setaim];
    while (v > kFullTurn) v -= kFullTurn;
    while (v < 0) v += kFullTurn;
    aim = static_cast<float>(v / 200.0);
    r.mem[cell::setaim] = kNoAim;
  }
  aim += Sub16(r.mem[cell::aimsx], r.mem[cell::aimdx]) / 200.0;
  if (aim > kTwoPiApprox) aim -= kTwoPiApprox;
  if (aim < 0) aim += kTwoPiApprox;
  w.Index.SetAim(n, static_cast<float>(aim));
  // A turn of more than a whole circle still ends inside the circle.
  if (aim < 0 || aim > kTwoPiApprox) w.Index.SetAim(n, NormAngle(r.aim));
  const TrigPair t1 = w.Index.Trig(n, r.aim);
  r.aimx = static_cast<float>(t1.c);
  r.aimy = static_cast<float>(t1.s);

  // Thrust and speed.
  const double tx = ForwardComponent(t1.c, t1.s, up, dn, dx, sx) * static_cast<double>(s.MoveFactor);
  const double ty = SideComponent(t1.c, t1.s, up, dn, dx, sx) * static_cast<double>(s.MoveFactor);
  r.ax = Sane(static_cast<float>(r.ax + tx));
  r.ay = Sane(static_cast<float>(r.ay + ty));
  r.mem[cell::mass] = num::ToShort(r.mass);
  r.mem[cell::maxvel] = num::ToShort(maxvel);
  r.ax = static_cast<float>(r.ax / r.mass);
  r.ay = static_cast<float>(r.ay / r.mass);
  double wv = std::sqrt(static_cast<double>(r.ax) * r.ax + static_cast<double>(r.ay) * r.ay) + r.backvel;
  if (wv > maxvel) {
    const double f = wv / maxvel;
    r.ax = static_cast<float>(r.ax / f);
    r.ay = static_cast<float>(r.ay / f);
    wv = maxvel;
  }

  double c;
  if (s.KineticCost != 0) {
    const double b = r.backvel;
    c = std::fabs((wv * std::fabs(wv) * r.mass / 2.0 - b * std::fabs(b) * r.mass / 2.0) / 4.0);
  } else {
    const double fx = tx / r.mass;
    const double fy = ty / r.mass;
    c = std::sqrt(fx * fx + fy * fy);
  }
  if (r.multibot != 0) c /= TieShare<double>(r);
  const double cost = c * static_cast<double>(s.CostMove);
  if (std::isfinite(cost)) r.nrg = static_cast<float>(r.nrg - cost);

  r.mem[cell::aimsx] = 0;
  r.mem[cell::aimdx] = 0;
  r.eyetarget = 0;
}

void MoveRobot(World& w, int32_t node) {
  if (node == list::head || node == list::last) return;
  const int t = w.RobList.robn(node);
  if (!IsLiveRobot(w, t)) return;
  RobotRec& r = w.rob[t];
  const SettRec& s = w.CurSett;
  const bool held = w.HeldRob > 0 && w.HeldRob == t;

  if (r.fixed == 0 && !held) {
    const double maxvel = SpeedCap(r);
    double f = s.Friction / 10.0;
    if (r.isveg != 0 && r.multibot == 0) f = s.Friction / 5.0 + 0.1;
    double vx = Sane(r.vx);
    double vy = Sane(r.vy);
    // Friction of constant size against the motion.
    const double sp = std::sqrt(vx * vx + vy * vy) + 0.001;
    vx = static_cast<float>(vx - vx / sp * f);
    vy = static_cast<float>(vy - vy / sp * f);
    vx = static_cast<float>(vx + Sane(r.ax));
    vy = static_cast<float>(vy + Sane(r.ay));
    if (s.Buoyancy != 0) vy = static_cast<float>(vy - Sane(r.buoyancy));
    const double speed = std::sqrt(vx * vx + vy * vy);
    if (speed > maxvel) {
      const double k = speed / maxvel;
      vx = static_cast<float>(vx / k);
      vy = static_cast<float>(vy / k);
    }
    r.vx = Sane(static_cast<float>(vx));
    r.vy = Sane(static_cast<float>(vy));
    r.ax = 0;
    r.ay = 0;
  }

  CheckCollisions(w, node);
  if (AtAnEdge(r, EdgeBoxOf(s))) CheckEdges(w, t);

  if (r.fixed == 0)
    w.Index.Move(t, num::ToCoord(static_cast<double>(r.x) + Sane(r.vx)), num::ToCoord(static_cast<double>(r.y) + Sane(r.vy)));
  // The x-index kept sorted with neighbour swaps.
  w.Index.KeepOrder(t);

  const double vx = r.vx;
  const double vy = r.vy;
  const TrigPair trig = w.Index.Trig(t, r.aim);
  const double ca = trig.c, sa = trig.s;
  StoreIfFits(r, cell::vel, std::sqrt(vy * vy + vx * vx));
  StoreIfFits(r, cell::ownfwdv, ca * vx - sa * vy);
  StoreNegated(r, cell::ownbackv, cell::ownfwdv);
  StoreIfFits(r, cell::ownrightv, sa * vx + ca * vy);
  StoreNegated(r, cell::ownleftv, cell::ownrightv);
}

void CheckEdges(World& w, int t) {
  if (!IsLiveRobot(w, t)) return;
  RobotRec& r = w.rob[t];
  const SettRec& s = w.CurSett;
  const auto [W, H] = EdgeBoxOf(s);

  if (r.x <= 0) {
    if (s.WrapLeftRight != 0) {
      MoveToPoint(w, t, W, r.y);
    } else {
      r.mem[cell::edge] = 1;
      w.Index.Move(t, 0, r.y);
      r.vx = r.vx / 2;
    }
  }
  if (r.x >= W) {
    if (s.WrapLeftRight != 0) {
      MoveToPoint(w, t, 0, r.y);
    } else {
      r.mem[cell::edge] = 1;
      w.Index.Move(t, W, r.y);
      r.vx = r.vx / 2;
    }
  }
  if (r.y <= 0) {
    if (s.WrapTopBottom != 0) {
      MoveToPoint(w, t, r.x, H);
    } else {
      r.mem[cell::edge] = 1;
      w.Index.Move(t, r.x, 0);
      r.vy = r.vy / 2;
    }
  }
  if (r.y >= H) {
    if (s.WrapTopBottom != 0) {
      MoveToPoint(w, t, r.x, 0);
    } else {
      r.mem[cell::edge] = 1;
      w.Index.Move(t, r.x, H);
      r.vy = r.vy / 2;
    }
  }
}
