#include "world/collisions.h"

#include <cmath>
#include <cstdlib>

#include "common/geometry.h"
#include "common/numeric.h"
#include "common/world.h"
#include "world/motion.h"
#include "world/senses.h"
#include "world/x_index.h"

namespace {

constexpr int16_t kWindow = 300;  // how far in x a neighbour is looked for
constexpr double kMaxRadius = 32000.0 / 800.0;  // radius of a body at its cap

bool Live(const World& w, int n) { return n >= 1 && n <= kMaxRobs && w.rob[n].inuse != 0; }

// A mass fit to divide by: a broken one counts as 1, a zero one as 0.01.
float& Divisible(float& m) {
  if (!std::isfinite(m)) m = 1.0f;
  if (m == 0) m = 0.01f;
  return m;
}

// Where to start scanning the x-index for robot s: its rank, when the index agrees;
// otherwise (a robot born since the last rebuild) the start of the index.
int StartRank(const World& w, int s) { return InXIndex(w, s) ? w.rob[s].xrank : 0; }

}  // namespace

void CheckCollisions(World& w, int32_t node) {
  if (node == list::head || node == list::last) return;
  const int t = w.RobList.robn(node);
  if (!Live(w, t)) return;
  SyncPos(w, t);
  const double p = num::RoundEven(w.RobList.xpos(node));
  // Robots farther apart in x than the reach of two bodies never touch, so the scan
  // may stop there instead of at the full window: the same pairs, fewer visits. The
  // list may still hold an older x for the robot (a push moves it without telling
  // the list), which widens the window by the difference.
  const double reachOfT = 120.0 + w.rob[t].radius + kMaxRadius;
  const double win = std::min<double>(kWindow, std::ceil(reachOfT + std::fabs(p - w.Pos[t].x)) + 1.0);
  // The scan starts at the leftmost robot of the index within the window: walking
  // back from the robot's own place finds it without chasing the x chain node by
  // node. A robot not in the index yet (born this cycle) starts from the chain.
  // Farther apart in y than this, a pair fails the distance test below whatever dx
  // is: most candidates of the strip are turned away on one integer compare. A
  // reach too large or not a number to reason about in doubles turns nobody away.
  const double absReach = std::fabs(reachOfT);
  const int64_t yReach = absReach <= 1e6 ? static_cast<int64_t>(absReach) + 2 : INT64_MAX;
  int i = InXIndex(w, t) ? w.rob[t].xrank : StartRank(w, w.RobList.robn(w.RobList.firstprox(node, kWindow)));
  // Robots at the same x can stand on either side in the index: take them all in.
  while (i > 0) {
    const int k = w.XIndex[i - 1];
    if (k < 1 || k > kMaxRobs || w.Pos[k].x < p - win) break;
    --i;
  }

  while (i < kRobSlots && w.XIndex[i] != -1) {
    const int k = w.XIndex[i];
    if (k >= 1 && k <= kMaxRobs) {
      const World::XY pk = w.Pos[k];
      if (pk.x >= p + win) break;
      const World::XY pt = w.Pos[t];
      const int64_t dy = static_cast<int64_t>(pt.y) - pk.y;
      if (dy > yReach || dy < -yReach) {
        ++i;
        continue;
      }
      const int64_t dx = static_cast<int64_t>(pt.x) - pk.x;
      // A candidate's radius is at most that of a body at its cap of 32000: most
      // candidates are turned away here without touching their records.
      // Squared in double: two positions far apart in y would overflow 64 bits.
      const double dxd = static_cast<double>(dx), dyd = static_cast<double>(dy);
      if (k != t && dxd * dxd + dyd * dyd <= reachOfT * reachOfT + 1 && w.rob[k].inuse != 0) {
        const RobotRec& a = w.rob[t];
        const RobotRec& b = w.rob[k];
        const int64_t r = num::RoundClamp(120.0 + a.radius + b.radius, 0, 1000000);
        if (std::llabs(dx) <= r && std::llabs(dy) <= r && dx * dx + dy * dy <= r * r) {
          CollideRobots(w, k, t);
          SenseTouch(w, t, w.rob[k].x + 60, w.rob[k].y + 60);
          SenseTouch(w, k, w.rob[t].x + 60, w.rob[t].y + 60);
        }
      }
    }
    ++i;
  }
}

void CollideRobots(World& w, int a, int b) {
  if (!Live(w, a) || !Live(w, b) || a == b) return;
  RobotRec& ra = w.rob[a];
  RobotRec& rb = w.rob[b];

  // Exact differences; for robots this close they equal the 16-bit ones.
  const double dx = static_cast<double>(rb.x) - ra.x;
  const double dy = static_cast<double>(rb.y) - ra.y;
  const int16_t r = num::ToShort(rb.body / 800.0 + ra.body / 800.0 + 120.0);
  const double d = std::sqrt(dx * dx + dy * dy) + 0.01;

  if (!std::isfinite(ra.mass)) ra.mass = 1.0f;
  if (!std::isfinite(rb.mass)) rb.mass = 1.0f;
  const double px = (std::fabs(static_cast<double>(rb.mass) * rb.vx) + std::fabs(static_cast<double>(ra.vx) * ra.mass)) / 2.0;
  const double py = (std::fabs(static_cast<double>(ra.mass) * ra.vy) + std::fabs(static_cast<double>(rb.vy) * rb.mass)) / 2.0;
  const double ma = Divisible(ra.mass);
  const double mb = Divisible(rb.mass);

  // Each gets the mean momentum of the pair, per axis, away from the other.
  auto add = [](float v, double dv) { return num::Finite(static_cast<float>(v + dv), 0.0f); };
  ra.vx = add(ra.vx, XSign(w, a, b) * px / ma);
  rb.vx = add(rb.vx, XSignRev(w, a, b) * px / mb);
  ra.vy = add(ra.vy, YSign(w, a, b) * py / ma);
  rb.vy = add(rb.vy, YSignRev(w, a, b) * py / mb);

  const float gab = AngleTo(ra.x, ra.y, rb.x, rb.y);
  const float gba = AngleTo(rb.x, rb.y, ra.x, ra.y);

  if (!(r > d)) return;
  const int16_t n = num::ToShort((r - d) / 2.0);
  if (rb.fixed == 0) {
    rb.x = num::ToCoord(static_cast<double>(rb.x) - ForwardComponent(gba, n, 0, 0, 0));
    rb.y = num::ToCoord(static_cast<double>(rb.y) - SideComponent(gba, n, 0, 0, 0));
  }
  if (ra.fixed == 0) {
    ra.x = num::ToCoord(static_cast<double>(ra.x) - ForwardComponent(gab, n, 0, 0, 0));
    ra.y = num::ToCoord(static_cast<double>(ra.y) - SideComponent(gab, n, 0, 0, 0));
  }
  SyncPos(w, a);
  SyncPos(w, b);
}
