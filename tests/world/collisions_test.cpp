#include <gtest/gtest.h>

#include <cmath>

#include "common/mem_cells.h"
#include "world/collisions.h"
#include "world/motion.h"
#include "world/motion_fixture.h"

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

}  // namespace
