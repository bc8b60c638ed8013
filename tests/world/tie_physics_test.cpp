/*
 * Runs the spring, bending, swimming and multibot thrust steps on robots placed by hand and
 * compares the forces, speeds, aims and countdowns they leave with worked numbers. A test usually
 * ties two robots while they are close, then moves or alters one, runs a step and reads ax and ay.
 * Springs, bending and swimming act on the whole world, so tests that loop over cases cut the ties
 * or remove the robots before placing the next pair. The last two tests are broader: random memory
 * cells over thousands of rounds, and a bit-for-bit comparison of the combined walk with the
 * separate steps.
 */
#include "world/tie_physics.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>

#include "tie_fixture.h"
#include "world/motion.h"

namespace {

using TiePhysics = TieWorld;

// Planted in a mass, a speed and an aim to check that a broken value does not spread to the rest
// of the robot or to its partner.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// ---- springs ----

TEST_F(TiePhysics, StretchedTiePullsBothRobotsFromBothSides) {
  const int a = Add(1000, 1000), b = Add(1100, 1000);
  ASSERT_TRUE(Tie(a, b));
  // The move has to come after the tie: TieRobots reaches 1.5 lengths, 360 for a length of 240, so
  // it would refuse a pair 400 apart.
  w.Index.Move(b, 1400, R(b).y);  // 400 apart, rest length 240
  E(a, 1).shrink = 10;  // this cycle only, and seen from a's side only
  TieSprings(w);
  // From a: |400 - 250| * 0.001 * (-400 + 250) = -22.5; from b: 0.16 * 160 = 25.6.
  const float mass = 1.1f;
  // Both ends pull the same way and add up to 48.1; divided by the mass of 1 + 1000 / 10000 = 1.1
  // that is about 43.7 on a, and the opposite on b.
  EXPECT_NEAR(R(a).ax, (22.5 + 25.6) / mass, 1e-3);
  EXPECT_NEAR(R(b).ax, -(22.5 + 25.6) / mass, 1e-3);
  EXPECT_FLOAT_EQ(R(a).ay, 0);
  EXPECT_EQ(E(a, 1).shrink, 0);
  // An end counts one step per pass, from -20 to -19, although the pass meets the tie once from
  // either robot.
  EXPECT_EQ(E(a, 1).countdown, -19);
  EXPECT_EQ(E(b, 1).countdown, -19);
}

TEST_F(TiePhysics, RobotsAtOnePlaceOrWithoutMassStayFinite) {
  // With no distance between the two, a direction found by dividing by the length would be 0 / 0.
  // The masses set below threaten the same for every division by mass.
  const int a = Add(1000, 1000), b = Add(1000, 1000);
  ASSERT_TRUE(Tie(a, b));
  R(a).mass = 0;
  R(b).mass = kNaN;
  R(b).vx = kNaN;  // damped by a's fast vertical motion: never averaged into a's speed
  R(a).vy = 100;
  TieSprings(w);
  TieBending(w);
  TieSwim(w);
  for (int n : {a, b}) {
    EXPECT_TRUE(std::isfinite(R(n).ax)) << n;
    EXPECT_TRUE(std::isfinite(R(n).ay)) << n;
  }
  EXPECT_TRUE(std::isfinite(R(a).vx));
  // Damping still works on the sound part of the speed: vy drops below 100, so a pair with one
  // broken value is not simply passed over.
  EXPECT_LT(R(a).vy, 100);
  EXPECT_FLOAT_EQ(R(a).ax, 0);  // no direction to pull in
}

TEST_F(TiePhysics, TieBreaksBeyondAThousandUnits) {
  for (int32_t gap : {1000, 1001}) {
    SCOPED_TRACE(gap);
    const int a = Add(1000, 1000), b = Add(1100, 1000);
    ASSERT_TRUE(Tie(a, b));
    // A gap of 1000 is the longest a tie survives and 1001 the first that breaks it. Both are
    // beyond the reach of TieRobots, hence the tie at 100 and the move afterwards.
    w.Index.Move(b, 1000 + gap, R(b).y);
    TieSprings(w);
    EXPECT_EQ(TieEndCount(R(a)), gap > 1000 ? 0 : 1);
    EXPECT_EQ(TieEndCount(R(b)), gap > 1000 ? 0 : 1);
    // The tie of the first round survives at 1000; left in place, it would take part again in the
    // springs of the second round.
    CutAllTies(w, a);
  }
}

TEST_F(TiePhysics, DampingActsAboveTheStiffnessThreshold) {
  struct Case {
    const char* what;
    int16_t stiff;
    float vx;
    bool damped;
    int16_t stiffAfter;
  };
  const Case cases[] = {
      {"stiff 40 damps any relative motion", 40, 1, true, 40},
      {"stiff 0 lets slow motion be", 0, 1, false, 0},
      {"stiff 0 damps above 40", 0, 50, true, 0},
      {"stiffness is capped at 40", 100, 1, true, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int a = Add(1000, 1000), b = Add(1240, 1000);  // at rest length: no spring force
    ASSERT_TRUE(Tie(a, b));
    // Both robots get the same stiffness, so the outcome does not depend on whose cell the pass
    // reads.
    Cell(a, cell::stifftie) = c.stiff;
    Cell(b, cell::stifftie) = c.stiff;
    R(a).vx = c.vx;
    TieSprings(w);
    if (c.damped) {
      EXPECT_LT(R(a).vx, c.vx);
      EXPECT_GT(R(b).vx, 0);
      // Equal bodies give equal masses, so the momentum can be checked as a plain sum of speeds:
      // what a loses, b gains.
      EXPECT_NEAR(R(a).vx + R(b).vx, c.vx, 1e-4);  // the pair keeps its momentum
    } else {
      EXPECT_FLOAT_EQ(R(a).vx, c.vx);
      EXPECT_FLOAT_EQ(R(b).vx, 0);
    }
    // The cap is written back to the cell: a request of 100 reads 40 after the pass, while values
    // within the range stay as they were.
    EXPECT_EQ(Cell(a, cell::stifftie), c.stiffAfter);
    CutAllTies(w, a);
  }
}

// ---- countdowns ----

TEST_F(TiePhysics, NewTieHardensOnBothRobotsEighteenCyclesLater) {
  // The two aims differ so that the angles stored at hardening show whether each robot used its
  // own.
  const int a = Add(1000, 1000, 1000, 1000, 0), b = Add(1150, 1000, 1000, 1000, 1.0f);
  ASSERT_TRUE(Tie(a, b, 1, 240, -20));
  // A pass adds 1 to the countdown, so 17 passes bring -20 to -3 with the tie still loose; the
  // eighteenth reaches -2 and hardens it.
  for (int i = 0; i < 17; ++i) TieSprings(w);
  EXPECT_EQ(E(a, 1).angfixed, 0);
  TieSprings(w);
  for (int n : {a, b}) {
    SCOPED_TRACE(n);
    EXPECT_EQ(E(n, 1).angfixed, -1);
    // The record marks a multibot with -1, while the memory cell checked next shows it as 1.
    EXPECT_EQ(R(n).multibot, -1);
    EXPECT_EQ(Cell(n, cell::multi), 1);
    EXPECT_EQ(E(n, 1).restlen, 200);  // 150 apart, but never shorter than 200
  }
  // Each angle is measured from the robot's own aim.
  EXPECT_NEAR(E(a, 1).ang, 0, 1e-6);
  // From b the partner lies in the opposite direction, about 3.141, and less b's aim of 1.0 that
  // leaves 2.141.
  EXPECT_NEAR(E(b, 1).ang, 3.141 - 1.0, 1e-5);
  EXPECT_EQ(E(a, 1).countdown, -2);
}

TEST_F(TiePhysics, HardeningTakesFixangAndFixlen) {
  const int a = Add(1000, 1000), b = Add(1300, 1000);
  // Starting at -3 lets the very first pass reach -2 and harden the tie.
  ASSERT_TRUE(Tie(a, b, 1, 240, -3));
  Cell(a, cell::fixang) = 1000;  // clamped to 628
  Cell(a, cell::fixlen) = 333;
  TieSprings(w);
  // Angle cells count in 1/200 of a radian, so the clamped 628 becomes 3.14.
  EXPECT_FLOAT_EQ(E(a, 1).ang, 3.14f);
  EXPECT_EQ(Cell(a, cell::fixang), 628);
  EXPECT_EQ(E(a, 1).restlen, 333);
  // The fixlen of a sets the length of its own end alone; b made no request and takes the actual
  // distance of 300, which is above the minimum of 200.
  EXPECT_EQ(E(b, 1).restlen, 300);
}

TEST_F(TiePhysics, BirthTieHandsOnInheritedCellsAndExpires) {
  const int parent = Add(1000, 1000), child = Add(1156, 1000);
  ASSERT_TRUE(Tie(parent, child, 0, 156, 100));
  // The cells get 71 to 90, all different and none of them 0, so a cell that was missed or copied
  // to the wrong place shows.
  for (int c = 971; c <= 990; ++c) Cell(parent, c) = static_cast<int16_t>(c - 900);
  Cell(child, 980) = -5;  // the child's own value stays
  Cell(child, 991) = 0;
  Cell(parent, 991) = 9;  // outside the inherited block
  // A birth tie counts down: 98 passes bring 100 to 2, the last count at which it still stands. By
  // then the whole block must have been handed on, because the next pass removes the tie.
  for (int i = 0; i < 98; ++i) TieSprings(w);
  for (int c = 971; c <= 990; ++c) EXPECT_EQ(Cell(child, c), c == 980 ? -5 : c - 900) << c;
  EXPECT_EQ(Cell(child, 991), 0);
  EXPECT_EQ(E(parent, 1).countdown, 2);
  TieSprings(w);
  EXPECT_EQ(TieEndCount(R(parent)), 0);
  EXPECT_EQ(TieEndCount(R(child)), 0);
}

TEST_F(TiePhysics, TieAfterAnExpiredBirthTieIsStillSeenInTheSamePass) {
  const int parent = Add(1000, 1000), child = Add(1156, 1000), friendly = Add(1000, 1200);
  // A countdown of 2 makes this tie expire in the very next pass, while the parent's ends are
  // being walked.
  ASSERT_TRUE(Tie(parent, child, 0, 156, 2));
  ASSERT_TRUE(Tie(parent, friendly, 1, 240, -20));
  TieSprings(w);
  ASSERT_EQ(TieEndCount(R(parent)), 1);
  EXPECT_EQ(E(parent, 1).partner, friendly);
  // Removing the first end moves the second down into its place. A walk that then stepped on to
  // the next number would pass over it, and its countdown would still be -20.
  EXPECT_EQ(E(parent, 1).countdown, -19);
  EXPECT_TRUE(TwinsHold());
}

// ---- bending ----

TEST_F(TiePhysics, HardenedTiePushesTowardItsAngleAndTurnsTheRobot) {
  struct Case {
    const char* what;
    float ang, bend;
    int32_t distance;
    float ay;  // on the robot; the partner gets the opposite
    float aim;
  };
  const Case cases[] = {
      {"small error", 0.3f, 0.2f, 240, 4, 6.282f - 0.5f},
      {"a push above 100 is limited", 3.0f, 0, 2000, 100, 6.282f - 3.0f},
      {"at its angle", 0, 0, 240, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int a = Add(1000, 1000), b = Add(1100, 1000);
    ASSERT_TRUE(Tie(a, b));
    // TieSprings would cut a tie 2000 long, but bending runs alone here, so the long case can show
    // the limit on the push.
    w.Index.Move(b, 1000 + c.distance, R(b).y);
    E(a, 1).angfixed = -1;
    E(a, 1).ang = c.ang;
    E(a, 1).bend = c.bend;
    R(a).spareang = 1;
    TieBending(w);
    // The tie lies along x, so a push across it appears in ay and leaves ax at 0.
    EXPECT_FLOAT_EQ(R(a).ax, 0);
    EXPECT_FLOAT_EQ(R(a).ay, c.ay);
    EXPECT_FLOAT_EQ(R(b).ay, -c.ay);
    // The wanted angle is ang + bend, 0.3 + 0.2 = 0.5 in the first case. With the tie pointing to
    // 0, the robot turns back from 0 by that much, which wraps to 6.282 - 0.5.
    EXPECT_NEAR(R(a).aim, c.aim, 1e-5);
    // The bend is a request for one pass and is used up, whereas ang stays as the lasting angle.
    EXPECT_FLOAT_EQ(E(a, 1).bend, 0);
    EXPECT_FLOAT_EQ(R(a).spareang, 0);
    EXPECT_FLOAT_EQ(R(b).aim, 0);  // its end is not hardened: it keeps its aim
    CutAllTies(w, a);
    R(a).ay = R(b).ay = 0;
  }
}

TEST_F(TiePhysics, BrokenAimComesOutOfBendingInRange) {
  const int a = Add(1000, 1000), b = Add(1240, 1000);
  ASSERT_TRUE(Tie(a, b));
  E(a, 1).angfixed = -1;
  w.Index.SetAim(a, kNaN);
  TieBending(w);
  EXPECT_TRUE(std::isfinite(R(a).ax) && std::isfinite(R(a).ay));
  // Any comparison with NaN is false, so these two bounds also show that the aim is a number
  // again.
  EXPECT_GE(R(a).aim, 0);
  EXPECT_LE(R(a).aim, 6.282f);
}

// ---- swimming ----

TEST_F(TiePhysics, PairMovingAcrossItsTieIsPushedAlongNotAcross) {
  w.CurSett.SwimFactor = 1;
  struct Case {
    const char* what;
    float vx, vy;
    float ay;
  };
  // Moving across the tie at -10 gives both robots +6, a force against that movement; moving along
  // it at 10 gives none.
  const Case cases[] = {{"across the tie", 0, -10, 6}, {"along the tie", 10, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int a = Add(1000, 1000), b = Add(1240, 1000);
    ASSERT_TRUE(Tie(a, b));
    for (int n : {a, b}) {
      R(n).vx = c.vx;
      R(n).vy = c.vy;
    }
    TieSwim(w);
    for (int n : {a, b}) {
      EXPECT_FLOAT_EQ(R(n).ax, 0);
      EXPECT_FLOAT_EQ(R(n).ay, c.ay);
    }
    // Removing the robots also cuts their tie, so the next case has just its own pair in the
    // world.
    RemoveRobot(w, a);
    RemoveRobot(w, b);
  }
}

// ---- multibot thrust ----

TEST_F(TiePhysics, MultibotThrustIsOwnLimitedAndPassedOnRaw) {
  struct Case {
    const char* what;
    int16_t up;
    bool partner;
    float ownAx, partnerAx;
  };
  const Case cases[] = {
      {"alone: own thrust and limit only", 40, false, 40, 0},
      {"with a partner", 40, true, 40, 40},
      {"beyond the speed limit", 100, true, 60, 100},
  };
  w.CurSett.MoveFactor = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A body of 0 gives a mass of 1, so the acceleration read below equals the force.
    const int a = Add(1000, 1000, 1000, 0), b = Add(1240, 1000, 1000, 0);
    if (c.partner) {
      ASSERT_TRUE(Tie(a, b));
    }
    R(a).multibot = -1;
    Cell(a, cell::up) = c.up;
    MultibotThrust(w, a);
    EXPECT_FLOAT_EQ(R(a).mass, 1);
    // The limit applies to the robot's own share alone: with up at 100, a is held to 60 while b
    // receives the full 100.
    EXPECT_FLOAT_EQ(R(a).ax, c.ownAx);
    EXPECT_FLOAT_EQ(R(a).ay, 0);
    EXPECT_FLOAT_EQ(R(b).ax, c.partnerAx);
    EXPECT_EQ(Cell(a, cell::up), c.up);  // the thrust step uses the cells again
    RemoveRobot(w, a);
    RemoveRobot(w, b);
  }
}

TEST_F(TiePhysics, MultibotThrustNeverDividesByNoMass) {
  const int a = Add(1000, 1000, 1000, -10000);  // 1 + body / 10000 = 0
  R(a).multibot = -1;
  Cell(a, cell::up) = 10;
  w.CurSett.MoveFactor = 1;
  MultibotThrust(w, a);
  EXPECT_GT(R(a).mass, 0);
  EXPECT_TRUE(std::isfinite(R(a).ax));

  // Robot a is the only one placed, so the slot after it is free and the call has to leave it
  // untouched.
  const int freeSlot = a + 1;
  MultibotThrust(w, freeSlot);  // not in use: nothing
  EXPECT_FLOAT_EQ(R(freeSlot).ax, 0);
}

// ---- hostile cells ----

TEST_F(TiePhysics, HostileCellsNeverBreakTiesOrNumbers) {
  int robots[8];
  // The grid is three wide with steps of 90, so the farthest pair is about 255 apart, within the
  // 360 that a tie of length 240 can reach.
  for (int i = 0; i < 8; ++i) robots[i] = Add(3000 + 90 * (i % 3), 3000 + 90 * (i / 3));
  // A fixed seed repeats the same run, so a failing step number can be reached again.
  std::mt19937 gen(99);
  auto any16 = [&] { return static_cast<int16_t>(gen() & 0xFFFF); };
  const int cells[] = {cell::up,      cell::dn,      cell::sx,         cell::dx,         cell::stifftie,
                       cell::tieang,  cell::tielen,  cell::tieloc,     cell::tieval,     cell::tienum,
                       cell::deltie,  cell::fixang,  cell::fixlen,     cell::readtie,    cell::tmemloc,
                       cell::tieang1, cell::tieang4, cell::tielen1,    cell::tielen4,    cell::sharenrg,
                       cell::shareslime, cell::ploc, cell::vloc,       cell::venval};
  w.CurSett.SwimFactor = 1;
  w.CurSett.MoveFactor = 1;
  for (int step = 0; step < 3000; ++step) {
    // Both picks may be the same robot, which also exercises the refusal to tie a robot to itself.
    const int a = robots[gen() % 8], b = robots[gen() % 8];
    TieRobots(w, a, b, 240, static_cast<int16_t>(gen() % 2 ? -20 : 100), static_cast<int16_t>(gen() % 3));
    RobotRec& r = R(a);
    // A cell changes with odds of one in three. Half of the new values span the whole 16-bit
    // range; the others lie from -4 to 2, where they meet the tie ids 0 to 2 and the transfer
    // locations -1, -3 and -4 far more often than wide values would.
    for (int c : cells)
      if (gen() % 3 == 0) r.mem[c] = (gen() % 2) ? any16() : static_cast<int16_t>(static_cast<int>(gen() % 7) - 4);
    r.multibot = (gen() % 2) ? -1 : 0;
    r.venom = static_cast<float>(gen() % 200);
    r.waste = static_cast<float>(gen() % 200);
    for (int n : robots) R(n).tiecount = static_cast<float>(TieEndCount(R(n)));
    TieMemWrite(w, a);
    ReadTieRefs(w, a);
    TieActions(w, a);
    if (r.multibot) MultibotThrust(w, a);
    TieSprings(w);
    TieBending(w);
    TieSwim(w);
    // Checking after every round makes a failure name the first step that broke a tie, not a later
    // one that tripped over it.
    ASSERT_TRUE(TwinsHold()) << "step " << step;
    for (int n : robots) {
      const RobotRec& q = R(n);
      for (float v : {q.ax, q.ay, q.vx, q.vy, static_cast<float>(q.aim), q.nrg, q.body, q.venom, q.waste, q.paraleft, q.poisleft})
        ASSERT_TRUE(std::isfinite(v)) << "step " << step << " robot " << n;
      ASSERT_GE(q.venom, 0) << step;
      ASSERT_GE(q.waste, 0) << step;
      // Memory cells run from 1 to 1000 and 0 means that none was chosen, so a value outside this
      // range would lead to a write beyond the memory.
      ASSERT_TRUE(q.paraloc >= 0 && q.paraloc <= 1000) << q.paraloc;
      ASSERT_TRUE(q.poisonloc >= 0 && q.poisonloc <= 1000) << q.poisonloc;
      // Forces and speeds are cleared so that they do not add up over the 3000 rounds.
      R(n).ax = R(n).ay = 0;
      R(n).vx = R(n).vy = 0;
    }
  }
}

// The preparation of a cycle walks the chain once for the force reset, the search
// for tied robots and the clearing of spareang, then lets the ties act: it must
// leave every robot as the steps one after the other do. The scene has a stretched
// tie, a hardened bent tie, a pair moving across its tie, a tied corpse, a robot
// listed but no longer in use, one in the in-portal's square, Brownian motion and
// gravity; every robot starts with a spareang to clear.
TEST(TiePreparation, OneWalkGivesWhatTheStepsGiveOneAfterTheOther) {
  // The constructor builds everything, so two instances start out equal and a difference at the
  // end can only come from how the steps were run.
  struct Scene {
    std::unique_ptr<World> w = testsupport::MakeWorld();
    // Holds the slots in order of placing, including the robot later marked as not in use, so that
    // one is compared as well.
    std::vector<int> all;
    Scene() {
      World& v = *w;
      v.CurSett.Brownian = 3;
      v.CurSett.Gravity = 0.5f;
      v.PortSize = 480;
      v.InPortX = 5000;
      v.InPortY = 3000;
      v.IntActive = -1;
      auto add = [&](int32_t x, int32_t y) {
        const int n = testsupport::PlaceRobot(v, x, y);
        RobotRec& r = v.rob[n];
        for (int c : {cell::setaim, cell::fixang, cell::tieang1, cell::tieang2, cell::tieang3, cell::tieang4})
          r.mem[c] = 32000;
        r.spareang = 0.5f;
        all.push_back(n);
        return n;
      };
      const int a = add(1000, 1000), b = add(1400, 1000);  // stretched
      TieRobots(v, a, b, 240, -20, 1);
      const int c = add(2000, 1000), d = add(2300, 1100);  // hardened and bent
      TieRobots(v, c, d, 240, -20, 2);
      // Hardens this end by hand, which would otherwise take eighteen passes of the springs.
      v.rob[c].ties[1].angfixed = -1;
      v.rob[c].ties[1].ang = 0.4f;
      v.rob[c].ties[1].bend = 0.1f;
      const int e = add(3000, 1000), f = add(3000, 1240);  // moving across
      TieRobots(v, e, f, 240, -20, 3);
      v.rob[e].vx = v.rob[f].vx = 12;
      const int g = add(4000, 1000), h = add(4200, 1000);  // a corpse at one end
      TieRobots(v, g, h, 240, -20, 4);
      v.rob[g].corpse = -1;
      const int gone = add(6000, 1000);
      add(5100, 3100);  // inside the in-portal's square
      add(8000, 2000);  // alone
      for (int n : {a, b, c, d, e, f, g, h}) v.rob[n].tiecount = static_cast<float>(TieEndCount(v.rob[n]));
      v.rob[gone].inuse = 0;  // last, so that no later robot takes its slot: it stays in the chain
    }
  };
  Scene steps, walk;
  ResetForces(*steps.w);
  TieSprings(*steps.w);
  TieBending(*steps.w);
  TieSwim(*steps.w);
  ResetForcesAndTiePhysics(*walk.w);
  for (int n : steps.all) {
    SCOPED_TRACE(n);
    const RobotRec& s = steps.w->rob[n];
    const RobotRec& o = walk.w->rob[n];
    // Comparing bits is stricter than comparing values: 0 and -0 count as different, and a NaN
    // matches itself if the bits agree.
    for (auto f : {&RobotRec::ax, &RobotRec::ay, &RobotRec::vx, &RobotRec::vy, &RobotRec::aimx, &RobotRec::aimy,
                   &RobotRec::tieangcorr, &RobotRec::spareang})
      EXPECT_EQ(std::bit_cast<uint32_t>(o.*f), std::bit_cast<uint32_t>(s.*f));
    EXPECT_EQ(std::bit_cast<uint32_t>(static_cast<float>(o.aim)), std::bit_cast<uint32_t>(static_cast<float>(s.aim)));
    EXPECT_EQ(o.spareang, 0.0f);
    for (int k = 1; k <= kMaxTies; ++k) {
      EXPECT_EQ(o.ties[k].partner, s.ties[k].partner) << k;
      EXPECT_EQ(o.ties[k].countdown, s.ties[k].countdown) << k;
      EXPECT_EQ(std::bit_cast<uint32_t>(o.ties[k].bend), std::bit_cast<uint32_t>(s.ties[k].bend)) << k;
    }
  }
  // Equal generator states show that both ways drew equally often; one draw more would change
  // whatever random work follows, even if these forces agreed.
  EXPECT_EQ(walk.w->rng.State(0), steps.w->rng.State(0));
  EXPECT_EQ(walk.w->rng.State(1), steps.w->rng.State(1));
}

}  // namespace
