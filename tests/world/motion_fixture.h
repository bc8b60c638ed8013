// A small world for the motion, collision and sense tests: robots are placed by
// hand and the x-index is rebuilt on request.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "common/mem_cells.h"
#include "common/robot_table.h"
#include "support/test_support.h"
#include "world/motion.h"
#include "world/world_state.h"

class MotionWorld : public ::testing::Test {
 protected:
  std::unique_ptr<World> wp = testsupport::MakeWorld();
  World& w = *wp;

  void SetUp() override {
    // No forces but the ones a test sets.
    w.CurSett.Friction = 0;
    w.CurSett.Gravity = 0;
    w.CurSett.Brownian = 0;
    w.CurSett.MoveFactor = 1;
    w.CurSett.CostMove = 1;
  }

  // A live robot at (x, y) with the given body and aim, in the list (not yet in the
  // index: call Index()).
  int Add(int32_t x, int32_t y, float body = 0, float aim = 0) {
    const int n = testsupport::PlaceRobot(w, x, y, body, 1000, aim);
    RobotRec& r = w.rob[n];
    r.mass = RobotMass(body, 0);
    r.mem[cell::setaim] = 32000;  // no setaim request
    return n;
  }

  void Index() { w.Index.Rebuild(w.RobList); }
  int32_t Node(int n) const { return w.RobList.searchrob(static_cast<int16_t>(n)); }
  RobotRec& R(int n) { return w.rob[n]; }
  int16_t& Cell(int n, int c) { return w.rob[n].mem[c]; }
};
