#include "world/collisions.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "common/geometry.h"
#include "common/numeric.h"
#include "common/robot_table.h"
#include "world/motion.h"
#include "world/senses.h"
#include "world/world_state.h"

namespace {

constexpr int16_t kWindow = 300;  // how far in x a neighbour is looked for
constexpr double kMaxRadius = 32000.0 / 800.0;  // radius of a body at its cap

// A mass fit to divide by: a broken one counts as 1, a zero one as 0.01.
float& Divisible(float& m) {
  if (!std::isfinite(m)) m = 1.0f;
  if (m == 0) m = 0.01f;
  return m;
}

// Where to start scanning the x-index for robot s: its rank, when the index agrees;
// otherwise (a robot born since the last rebuild) the start of the index.
int StartRank(const World& w, int s) { return w.Index.InIndex(s) ? w.rob[s].xrank : 0; }

// The robot whose collisions are looked for, and how far off a partner can be.
struct Reach {
  int t;
  double reachOfT;  // centre distance beyond which no body of any size touches t's
  int64_t yReach;   // farther apart in y than this, no pair passes the test below
};

// Candidate k, at pk in the packed copy, against robot t: pushed apart and touch
// senses set when the two bodies touch. Returns whether they did.
bool Meet(World& w, const Reach& c, int k, NeighbourIndex::XY pk) {
  const int t = c.t;
  const NeighbourIndex::XY pt = w.Index.Pos(t);
  const int64_t dy = static_cast<int64_t>(pt.y) - pk.y;
  if (dy > c.yReach || dy < -c.yReach) return false;
  const int64_t dx = static_cast<int64_t>(pt.x) - pk.x;
  // A candidate's radius is at most that of a body at its cap of 32000: most
  // candidates are turned away here without touching their records.
  // Squared in double: two positions far apart in y would overflow 64 bits.
  const double dxd = static_cast<double>(dx), dyd = static_cast<double>(dy);
  if (k == t || !(dxd * dxd + dyd * dyd <= c.reachOfT * c.reachOfT + 1) || w.rob[k].inuse == 0) return false;
  const RobotRec& a = w.rob[t];
  const RobotRec& b = w.rob[k];
  const int64_t r = num::RoundClamp(120.0 + a.radius + b.radius, 0, 1000000);
  if (!(std::llabs(dx) <= r && std::llabs(dy) <= r && dx * dx + dy * dy <= r * r)) return false;
  CollideRobots(w, k, t);
  SenseTouch(w, t, w.rob[k].x + 60, w.rob[k].y + 60);
  SenseTouch(w, k, w.rob[t].x + 60, w.rob[t].y + 60);
  return true;
}

// For integer x: the integer b with (x < v) == (x < b), and the one with
// (x >= v) == (x >= b). Not a number makes both tests false for every x.
int64_t BelowBound(double v) {
  if (std::isnan(v) || v < -1e15) return INT64_MIN;
  if (v > 1e15) return INT64_MAX;
  return static_cast<int64_t>(std::ceil(v));
}
int64_t AtLeastBound(double v) { return std::isnan(v) ? INT64_MAX : BelowBound(v); }

constexpr int kBlock = 8;

// The rows of a block of kBlock that the walk must look at, one bit each: those
// with x >= hi32 or y - ylo in [0, ywidth] (taken unsigned).
uint32_t BlockMask(const int32_t* xs, const int32_t* ys, int32_t hi32, int32_t ylo, uint32_t ywidth) {
#if defined(__SSE2__)
  const __m128i hv = _mm_set1_epi32(hi32);
  const __m128i lov = _mm_set1_epi32(ylo);
  // Unsigned order as signed order: both sides with the top bit flipped.
  const __m128i flip = _mm_set1_epi32(INT32_MIN);
  const __m128i wv = _mm_set1_epi32(static_cast<int32_t>(ywidth ^ 0x80000000u));
  uint32_t mask = 0;
  for (int h = 0; h < kBlock / 4; ++h) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(xs + 4 * h));
    const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ys + 4 * h));
    const __m128i before = _mm_cmpgt_epi32(hv, x);
    const __m128i away = _mm_cmpgt_epi32(_mm_xor_si128(_mm_sub_epi32(y, lov), flip), wv);
    const int quiet = _mm_movemask_ps(_mm_castsi128_ps(_mm_and_si128(before, away)));
    mask |= static_cast<uint32_t>(~quiet & 0xF) << (4 * h);
  }
  return mask;
#else
  uint32_t mask = 0;
  for (int j = 0; j < kBlock; ++j)
    if (xs[j] >= hi32 || static_cast<uint32_t>(ys[j]) - static_cast<uint32_t>(ylo) <= ywidth) mask |= 1u << j;
  return mask;
#endif
}

// Back from row i while the x before it is not below lo: the rank the walk starts
// its forward part from.
int WalkBack(const int32_t* xs, int i, int64_t lo) {
  if (lo > INT32_MAX) return i;  // every x is below
  if (lo <= INT32_MIN) return 0;  // none is
#if defined(__SSE2__)
  const __m128i lov = _mm_set1_epi32(static_cast<int32_t>(lo));
  while (i >= 4) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(xs + i - 4));
    const int below = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(lov, x)));
    if (below != 0) return i - 4 + (31 - std::countl_zero(static_cast<uint32_t>(below))) + 1;
    i -= 4;
  }
#endif
  while (i > 0 && !(xs[i - 1] < lo)) --i;
  return i;
}

// The index walk of CheckCollisions over the rows: back from rank i while x is not
// below lo, then forwards until an x is at least hi. The rows hold each rank's
// position as the walk would fetch it, so it meets the same candidates in the same
// order; most are turned away in blocks on x and y alone.
void ScanRows(World& w, const Reach& c, int i, int64_t lo, int64_t hi) {
  const XRows& rows = w.Index.Rows();
  const int32_t* xs = rows.x.data();
  const int32_t* ys = rows.y.data();
  i = WalkBack(xs, i, lo);
  const int n = rows.count;
  // A block of rows where no x reaches hi and no y comes within yReach of t's holds
  // nothing for the walk. The 32-bit bounds may let a block through that holds
  // nothing; such a block is walked row by row like the others.
  const int32_t hi32 = num::SatLong(hi);
  const int64_t span = std::min<int64_t>(c.yReach, int64_t{1} << 33);
  int32_t ylo = 0;
  uint32_t ywidth = 0;
  auto aim = [&] {
    const int64_t y = w.Index.Pos(c.t).y;
    ylo = num::SatLong(y - span);
    ywidth = static_cast<uint32_t>(num::SatLong(y + span)) - static_cast<uint32_t>(ylo);
  };
  aim();
  while (i + kBlock <= n) {
    uint32_t mask = BlockMask(xs + i, ys + i, hi32, ylo, ywidth);
    int next = i + kBlock;
    while (mask != 0) {
      const int j = i + std::countr_zero(mask);
      mask &= mask - 1;
      const NeighbourIndex::XY pk{xs[j], ys[j]};
      if (pk.x >= hi) return;
      if (Meet(w, c, w.Index.SlotAt(j), pk)) {
        // A push moves t: the rows after this one are looked at again with its new y.
        aim();
        next = j + 1;
        break;
      }
    }
    i = next;
  }
  for (; i < n; ++i) {
    const NeighbourIndex::XY pk{xs[i], ys[i]};
    if (pk.x >= hi) return;
    if (Meet(w, c, w.Index.SlotAt(i), pk)) aim();
  }
}

}  // namespace

void CheckCollisions(World& w, int32_t node) {
  if (node == list::head || node == list::last) return;
  const int t = w.RobList.robn(node);
  if (!IsLiveRobot(w, t)) return;
  const double p = num::RoundEven(w.RobList.xpos(node));
  // Robots farther apart in x than the reach of two bodies never touch, so the scan
  // may stop there instead of at the full window: the same pairs, fewer visits. The
  // list may still hold an older x for the robot (a push moves it without telling
  // the list), which widens the window by the difference.
  const double reachOfT = 120.0 + w.rob[t].radius + kMaxRadius;
  const double win = std::min<double>(kWindow, std::ceil(reachOfT + std::fabs(p - w.Index.Pos(t).x)) + 1.0);
  // The scan starts at the leftmost robot of the index within the window: walking
  // back from the robot's own place finds it without chasing the x chain node by
  // node. A robot not in the index yet (born this cycle) starts from the chain.
  // Farther apart in y than this, a pair fails the distance test below whatever dx
  // is: most candidates of the strip are turned away on one integer compare. A
  // reach too large or not a number to reason about in doubles turns nobody away.
  const double absReach = std::fabs(reachOfT);
  const int64_t yReach = absReach <= 1e6 ? static_cast<int64_t>(absReach) + 2 : INT64_MAX;
  int i = w.Index.InIndex(t) ? w.rob[t].xrank : StartRank(w, w.RobList.robn(w.RobList.firstprox(node, kWindow)));
  const Reach reach{t, reachOfT, yReach};
  if (w.Index.Rows().valid && i <= w.Index.Rows().count) {
    ScanRows(w, reach, i, BelowBound(p - win), AtLeastBound(p + win));
    return;
  }
  // Robots at the same x can stand on either side in the index: take them all in.
  while (i > 0) {
    const int k = w.Index.SlotAt(i - 1);
    if (k < 1 || k > kMaxRobs || w.Index.Pos(k).x < p - win) break;
    --i;
  }

  while (i < kRobSlots && w.Index.SlotAt(i) != -1) {
    const int k = w.Index.SlotAt(i);
    if (k >= 1 && k <= kMaxRobs) {
      const NeighbourIndex::XY pk = w.Index.Pos(k);
      if (pk.x >= p + win) break;
      Meet(w, reach, k, pk);
    }
    ++i;
  }
}

void CollideRobots(World& w, int a, int b) {
  if (!IsLiveRobot(w, a) || !IsLiveRobot(w, b) || a == b) return;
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

  if (!(r > d)) return;
  // Both bearings from the places before either moves; each one's cosine and sine
  // serve both components of its push.
  const float gab = AngleTo(ra.x, ra.y, rb.x, rb.y);
  const float gba = AngleTo(rb.x, rb.y, ra.x, ra.y);
  const int16_t n = num::ToShort((r - d) / 2.0);
  if (rb.fixed == 0) {
    const double c = std::cos(static_cast<double>(gba)), s = std::sin(static_cast<double>(gba));
    w.Index.Move(b, num::ToCoord(static_cast<double>(rb.x) - ForwardComponent(c, s, n, 0, 0, 0)),
                 num::ToCoord(static_cast<double>(rb.y) - SideComponent(c, s, n, 0, 0, 0)));
  }
  if (ra.fixed == 0) {
    const double c = std::cos(static_cast<double>(gab)), s = std::sin(static_cast<double>(gab));
    w.Index.Move(a, num::ToCoord(static_cast<double>(ra.x) - ForwardComponent(c, s, n, 0, 0, 0)),
                 num::ToCoord(static_cast<double>(ra.y) - SideComponent(c, s, n, 0, 0, 0)));
  }
}
