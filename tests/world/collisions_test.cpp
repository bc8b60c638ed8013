#include <gtest/gtest.h>

#include <cmath>

#include "common/mem_cells.h"
#include "world/collisions.h"
#include "world/motion.h"
#include "world/motion_fixture.h"
#include "world/ties.h"

namespace {

class Collisions : public MotionWorld {};

TEST_F(Collisions, OverlappingRobotsArePushedApart) {
  const int a = Add(1000, 1000);
  const int b = Add(1100, 1000);  // 100 apart, reach 120
  Index();
  MoveRobot(w, Node(a));
  EXPECT_EQ(R(a).x, 990);
  EXPECT_EQ(R(b).x, 1110);
  EXPECT_EQ(R(a).y, 1000);
  EXPECT_EQ(R(b).y, 1000);
}

TEST_F(Collisions, RobotsOutOfReachDoNotCollide) {
  const int a = Add(1000, 1000);
  const int b = Add(1250, 1000);
  const int c = Add(1000, 1125);  // 125 below: just out of reach
  Index();
  MoveRobot(w, Node(a));
  EXPECT_EQ(R(a).x, 1000);
  EXPECT_EQ(R(b).x, 1250);
  EXPECT_EQ(R(c).y, 1125);
  EXPECT_EQ(Cell(a, cell::hit), 0);
}

TEST_F(Collisions, BodyWidensTheReach) {
  const int a = Add(1000, 1000, 8000);  // radius 10
  const int b = Add(1125, 1000, 8000);  // reach 140
  Index();
  MoveRobot(w, Node(a));
  // (140 - 125.01) / 2 = 7.495 each way
  EXPECT_EQ(R(a).x, 1000 - 7);
  EXPECT_EQ(R(b).x, 1125 + 7);
}

TEST_F(Collisions, RobotsAtTheSameXSeparateVerticallyWhicheverMoves) {
  for (bool upperMoves : {true, false}) {
    SCOPED_TRACE(upperMoves);
    const int up = Add(1000, 1000);
    const int down = Add(1000, 1080);
    Index();
    MoveRobot(w, Node(upperMoves ? up : down));
    EXPECT_EQ(R(up).y, 1000 - 20);
    EXPECT_EQ(R(down).y, 1080 + 20);
    EXPECT_EQ(R(up).x, 1000);
    EXPECT_EQ(R(down).x, 1000);
    for (int n : {up, down}) {
      R(n).inuse = 0;
      w.RobList.delrobot(Node(n));
    }
  }
}

TEST_F(Collisions, EachGetsTheMeanMomentumAwayFromTheOther) {
  const int a = Add(1000, 1000);
  const int b = Add(1100, 1000, 10000);  // mass 2
  R(a).vx = 5;
  R(b).vx = 0;
  CollideRobots(w, a, b);
  // px = (|2 x 0| + |5 x 1|) / 2 = 2.5
  EXPECT_FLOAT_EQ(R(a).vx, 5 - 2.5f);
  EXPECT_FLOAT_EQ(R(b).vx, 2.5f / 2);
  EXPECT_FLOAT_EQ(R(a).vy, 0);
  EXPECT_FLOAT_EQ(R(b).vy, 0);
}

TEST_F(Collisions, FixedRobotIsNotPushed) {
  const int a = Add(1000, 1000);
  const int b = Add(1100, 1000);
  R(b).fixed = -1;
  Index();
  MoveRobot(w, Node(a));
  EXPECT_EQ(R(a).x, 990);
  EXPECT_EQ(R(b).x, 1100);
}

TEST_F(Collisions, ZeroMassOnEitherSideDividesSafely) {
  const int a = Add(1000, 1000);
  const int b = Add(1100, 1000);
  R(a).vx = 3;
  R(a).mass = 0;
  R(b).mass = 0;
  CollideRobots(w, a, b);
  EXPECT_TRUE(std::isfinite(R(a).vx));
  EXPECT_TRUE(std::isfinite(R(b).vx));
  EXPECT_GT(R(b).mass, 0.0f);
}

TEST_F(Collisions, TouchCellsNameTheSideOfTheOther) {
  // b lies straight right (+x) of a on screen; the side that a feels depends on a's aim.
  struct Case {
    const char* what;
    float aim;
    int side;
  };
  const Case cases[] = {
      {"facing it", 0, cell::hitup},
      {"facing up, it is on the right", 1.57f, cell::hitdx},
      {"facing away", 3.14f, cell::hitdn},
      {"facing down, it is on the left", 4.71f, cell::hitsx},
  };
  int32_t y = 1000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int a = Add(1000, y, 0, c.aim);
    const int b = Add(1100, y);  // faces +x, so a is behind it
    y += 1000;
    Index();
    MoveRobot(w, Node(a));
    for (int k : {cell::hitup, cell::hitdn, cell::hitdx, cell::hitsx})
      EXPECT_EQ(Cell(a, k), k == c.side ? 1 : 0) << k;
    EXPECT_EQ(Cell(a, cell::hit), 1);
    EXPECT_EQ(Cell(b, cell::hitdn), 1);
    EXPECT_EQ(Cell(b, cell::hit), 1);
  }
}

TEST_F(Collisions, ScanWalksPastRobotsOutOfReachAndSkipsDeadSlots) {
  const int a = Add(1000, 1000);
  const int far = Add(1050, 5000);   // between a and b in x, far away in y
  const int dead = Add(1060, 1000);  // overlapping, but its slot is no longer live
  const int b = Add(1100, 1000);
  Index();
  R(dead).inuse = 0;
  MoveRobot(w, Node(a));
  EXPECT_EQ(R(b).x, 1110);
  EXPECT_EQ(R(far).y, 5000);
  EXPECT_EQ(R(dead).x, 1060);
  EXPECT_EQ(Cell(dead, cell::hit), 0);
}

TEST_F(Collisions, RobotBornSinceTheRebuildStillCollides) {
  const int a = Add(1000, 1000);
  Index();
  const int c = Add(900, 1000);  // not in the index yet, and the scan starts from it
  MoveRobot(w, Node(c));
  EXPECT_EQ(R(a).x, 1010);
  EXPECT_EQ(R(c).x, 890);
  EXPECT_EQ(Cell(a, cell::hit), 1);
}

// The movement loop scans the rows of the index (OpenRows) instead of walking the
// index itself; both must push the same pairs in the same order. A crowd with pushes
// that leave the index out of order, robots wrapping across the left edge, a slot
// no longer live and robots born since the rebuild, moved for a few rounds.
TEST(CollisionRows, RowsMeetWhatTheIndexWalkMeets) {
  auto build = [](World& w) {
    w.CurSett.Friction = 0;
    w.CurSett.Gravity = 0;
    w.CurSett.Brownian = 0;
    w.CurSett.WrapLeftRight = 1;
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t m) {
      seed = seed * 1103515245u + 12345u;
      return static_cast<int32_t>((seed >> 8) % m);
    };
    // Tied pairs whose first robot wraps at once, carrying its partner to the far
    // side, away from the robots that would touch the partner where it stood.
    for (int k = 0; k < 6; ++k) {
      const int32_t y = 2000 + 300 * k;
      const int first = testsupport::PlaceRobot(w, 0, y, 0, 1000, 0);
      testsupport::PlaceRobot(w, 380, y, 0, 1000, 0);
      const int partner = testsupport::PlaceRobot(w, 300, y, 0, 1000, 0);
      testsupport::PlaceRobot(w, 220, y, 0, 1000, 0);
      TieRobots(w, first, partner, 240, -20, 0);
    }
    for (int i = 0; i < 400; ++i) {
      // Most in a crowd near the left edge, some on shared x, some far off in y.
      const int32_t x = i % 7 == 0 ? 60 + 40 * (i % 5) : next(3000);
      const int32_t y = i % 11 == 0 ? 9000 + next(2000) : next(1500);
      const int n = testsupport::PlaceRobot(w, x, y, static_cast<float>(next(4) * 8000), 1000, 0);
      RobotRec& r = w.rob[n];
      r.vx = static_cast<float>(next(41) - 30);
      r.vy = static_cast<float>(next(21) - 10);
      r.mass = RobotMass(r.body, 0);
      r.mem[cell::setaim] = 32000;
      if (i % 13 == 0) r.fixed = -1;
    }
    w.Index.Rebuild(w.RobList);
    w.rob[w.Index.SlotAt(200)].inuse = 0;  // still in the index, no longer live
    for (int i = 0; i < 5; ++i) testsupport::PlaceRobot(w, 500 + 3 * i, 700, 8000, 1000, 0);
  };
  auto a = testsupport::MakeWorld();
  auto b = testsupport::MakeWorld();
  build(*a);
  build(*b);
  int pushes = 0;
  for (int round = 0; round < 4; ++round) {
    b->Index.OpenRows();
    ASSERT_TRUE(b->Index.Rows().valid);
    for (World* w : {a.get(), b.get()}) {
      for (int32_t nd = w->RobList.firstnode(); nd != list::last; nd = w->RobList.nextnode(nd)) {
        if (w->rob[w->RobList.robn(nd)].inuse == 0) continue;
        MoveRobot(*w, nd);
        w->RobList.stay(nd, w->rob[w->RobList.robn(nd)].x);
      }
    }
    ASSERT_TRUE(b->Index.Rows().valid);
    for (int i = 0; i < b->Index.Rows().count; ++i) {
      ASSERT_EQ(b->Index.Rows().x[i], b->Index.Pos(b->Index.SlotAt(i)).x) << "row " << i;
      ASSERT_EQ(b->Index.Rows().y[i], b->Index.Pos(b->Index.SlotAt(i)).y) << "row " << i;
    }
    b->Index.CloseRows();
    for (int n = 1; n <= kMaxRobs; ++n) {
      const RobotRec &ra = a->rob[n], &rb = b->rob[n];
      if (ra.inuse == 0) continue;
      ASSERT_EQ(ra.x, rb.x) << "robot " << n << " round " << round;
      ASSERT_EQ(ra.y, rb.y) << "robot " << n << " round " << round;
      ASSERT_EQ(ra.vx, rb.vx) << "robot " << n << " round " << round;
      ASSERT_EQ(ra.vy, rb.vy) << "robot " << n << " round " << round;
      ASSERT_EQ(ra.mem[cell::hit], rb.mem[cell::hit]) << "robot " << n << " round " << round;
      if (ra.mem[cell::hit] != 0) ++pushes;
    }
    for (int i = 0; i < kRobSlots; ++i) ASSERT_EQ(a->Index.SlotAt(i), b->Index.SlotAt(i)) << "rank " << i;
  }
  EXPECT_GT(pushes, 100);  // the crowd did collide
}

}  // namespace
