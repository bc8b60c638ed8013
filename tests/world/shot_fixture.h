// A small world for the shot tests: robots placed by hand in the robot list, shots
// made with SpawnShot, and the settings the shot code reads.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/robot_table.h"
#include "support/test_support.h"
#include "world/shots.h"
#include "world/world_state.h"

class ShotWorld : public ::testing::Test {
 protected:
  std::unique_ptr<World> wp = testsupport::MakeWorld();
  World& w = *wp;

  void SetUp() override {
    w.CurSett.CostChem = 1;
    w.CurSett.ExchangeIsProp = -1;
    w.CurSett.ExchangeFixed = 75;
    w.CurSett.WrapTopBottom = 0;
    w.CurSett.WrapLeftRight = 0;
  }

  // A live robot whose box has its top-left corner at (x, y).
  int Robot(int32_t x, int32_t y, float body = 0, const std::string& species = "Alpha.txt") {
    const int n = testsupport::PlaceRobot(w, x, y, body, 1000, 0);
    RobotRec& r = w.rob[n];
    r.mass = 1;
    r.specfile = species;
    r.robcol = 0x336699;
    r.age = 10;
    return n;
  }

  // A shot whose hit amount is its value (energy = range).
  int Shot(int32_t x, int32_t y, int16_t type, int owner, int32_t value, float energy = 360,
           int32_t vx = 0, int32_t vy = 0) {
    return SpawnShot(w, x, y, vx, vy, type, owner, value, energy, 0x123456);
  }

  RobotRec& R(int n) { return w.rob[n]; }
  ShotRec& S(int s) { return w.Shots[s]; }

  int InUse() const {
    int count = 0;
    for (size_t i = 1; i < w.Shots.size(); ++i)
      if (w.Shots[i].inuse != 0) ++count;
    return count;
  }
};
