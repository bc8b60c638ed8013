// A small world for the tie, tie physics and organism tests: robots placed by hand
// in the robot list, tied through TieRobots, and a check of the twin invariant.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "common/mem_cells.h"
#include "common/robot_table.h"
#include "support/test_support.h"
#include "world/robot_removal.h"
#include "world/ties.h"
#include "world/world_state.h"

class TieWorld : public ::testing::Test {
 protected:
  std::unique_ptr<World> wp = testsupport::MakeWorld();
  World& w = *wp;

  // A live robot whose box corner is at (x, y), with the "no request" angle cells.
  int Add(int32_t x, int32_t y, float nrg = 1000, float body = 1000, float aim = 0,
          const std::string& species = "Alpha.txt") {
    const int n = testsupport::PlaceRobot(w, x, y, body, nrg, aim);
    RobotRec& r = w.rob[n];
    r.specfile = species;
    r.age = 10;
    for (int c : {cell::setaim, cell::fixang, cell::tieang1, cell::tieang2, cell::tieang3, cell::tieang4})
      r.mem[c] = 32000;
    return n;
  }

  // Ties a to b (a's end active) and returns a's new end, 0 when no tie was made.
  int Tie(int a, int b, int16_t id = 1, int32_t length = 240, int16_t countdown = -20) {
    const int before = TieEndCount(w.rob[a]);
    TieRobots(w, a, b, length, countdown, id);
    return TieEndCount(w.rob[a]) > before ? before + 1 : 0;
  }

  RobotRec& R(int n) { return w.rob[n]; }
  TieEnd& E(int n, int k) { return w.rob[n].ties[k]; }
  int16_t& Cell(int n, int c) { return w.rob[n].mem[c]; }

  // Every end in use is answered by its twin; ends after the last in use are empty.
  ::testing::AssertionResult TwinsHold() const {
    for (int n = 1; n <= w.TopSlot; ++n) {
      const RobotRec& r = w.rob[n];
      const int count = TieEndCount(r);
      for (int k = 1; k <= count; ++k) {
        const TieEnd& e = r.ties[k];
        if (e.twin < 1 || e.twin > kMaxTies)
          return ::testing::AssertionFailure() << "robot " << n << " end " << k << " twin " << int(e.twin);
        const TieEnd& f = w.rob[e.partner].ties[e.twin];
        if (f.partner != n || f.twin != k || f.port != e.port || (f.passive != 0) == (e.passive != 0))
          return ::testing::AssertionFailure() << "robot " << n << " end " << k << " is not answered by "
                                               << e.partner << " end " << int(e.twin);
      }
      for (int k = count + 1; k < kTieSlots; ++k)
        if (r.ties[k].partner != 0 || r.ties[k].twin != 0 || r.ties[k].port != 0)
          return ::testing::AssertionFailure() << "robot " << n << " free end " << k << " is not empty";
      if (r.ties[0].partner != 0) return ::testing::AssertionFailure() << "robot " << n << " uses end 0";
    }
    return ::testing::AssertionSuccess();
  }
};
