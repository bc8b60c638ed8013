#include "world/shots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "common/mem_cells.h"
#include "common/rng.h"
#include "world/corpses.h"
#include "world/robot_removal.h"
#include "world/shot_fixture.h"

namespace {

using Shots = ShotWorld;

// ---- the table ----

TEST_F(Shots, TableStartsWithHundredSlotsAndGrowsByOneWhenFull) {
  EXPECT_FALSE(ShotsAllocated(w));
  EXPECT_EQ(Shot(100, 100, -2, 0, 0), 1);
  EXPECT_TRUE(ShotsAllocated(w));
  EXPECT_EQ(ShotsDim(w), 100);
  for (int i = 2; i <= 100; ++i) ASSERT_EQ(Shot(100, 100, -2, 0, 0), i);
  EXPECT_EQ(ShotsDim(w), 100);
  EXPECT_EQ(Shot(100, 100, -2, 0, 0), 101);
  EXPECT_EQ(ShotsDim(w), 101);
  EXPECT_EQ(Shot(100, 100, -2, 0, 0), 102);
  EXPECT_EQ(ShotsDim(w), 102);
  EXPECT_EQ(w.TopShot, 102);

  // The lowest free slot first, then past the upper bound again.
  EndShot(w, 50);
  EndShot(w, 5);
  EXPECT_EQ(FreeShotSlot(w), 5);
  EXPECT_EQ(FreeShotSlot(w), 5);  // asking does not take it
  EXPECT_EQ(Shot(100, 100, -2, 0, 0), 5);
  EXPECT_EQ(Shot(100, 100, -2, 0, 0), 50);
  EXPECT_EQ(Shot(100, 100, -2, 0, 0), 103);
  EXPECT_EQ(w.TopShot, 103);
  EXPECT_EQ(InUse(), 103);

  // A new simulation empties the table; the next shot makes it again.
  w.Shots.clear();
  w.TopShot = 0;
  EXPECT_FALSE(ShotsAllocated(w));
  EXPECT_EQ(Shot(100, 100, -2, 0, 0), 1);
  EXPECT_EQ(ShotsDim(w), 100);
  EXPECT_EQ(w.TopShot, 1);
}

TEST_F(Shots, TableStorageGrowsInFewSteps) {
  std::set<const ShotRec*> blocks;
  for (int i = 1; i <= 5000; ++i) {
    ASSERT_EQ(Shot(100, 100, -2, 0, 0), i);
    blocks.insert(w.Shots.data());
  }
  EXPECT_EQ(ShotsDim(w), 5000);
  EXPECT_LT(blocks.size(), 12u);
}

TEST_F(Shots, SlotsChangedByHandAreFoundAgain) {
  for (int i = 1; i <= 10; ++i) Shot(100, 100, -2, 0, 0, 100000);
  // Taken by hand: the free-slot search skips it.
  EndShot(w, 3);
  S(3).inuse = -1;
  EXPECT_EQ(FreeShotSlot(w), 11);
  // Freed by hand: found once the shots have moved.
  S(7).inuse = 0;
  StepShots(w);
  EXPECT_EQ(FreeShotSlot(w), 7);
}

// ---- firing ----

struct FireCase {
  const char* what;
  int16_t shoot, shootval;
  float nrg;
  bool fired;
  int16_t type, value;
  float range, nrgAfter;
};

TEST_F(Shots, ShootPaysAndFiresByTypeAndValue) {
  const double feed = 220;  // round(body / 5 + 20) for body 1000
  const FireCase cases[] = {
      {"feed, value 4: the chemical cost", -1, 4, 1000, true, -1, 220, 360, 999},
      {"feed, value 5", -1, 5, 1000, true, -1, static_cast<int16_t>(std::nearbyint(std::log2(2.5) * feed)), 360, 995},
      {"feed, 3 energy pays 3", -1, 100, 3, true, -1, static_cast<int16_t>(std::nearbyint(std::log2(3.0) * feed)), 360, 0},
      {"feed, negative value widens the range", -1, -8, 1000, true, -1, 220, 720, 992},
      {"memory shot costs nothing", 50, 7, 1000, true, 50, 7, 360, 1000},
      {"memory shot modulo 1000", 1500, 7, 1000, true, 500, 7, 360, 1000},
      {"memory shot 1000 stays", 1000, 7, 1000, true, 1000, 7, 360, 1000},
      {"2000 becomes type 0", 2000, 7, 1000, true, 0, 7, 360, 1000},
      {"energy, value 0: a hundredth", -2, 0, 1000, true, -2, 10, 360, 989},
      {"energy, value 300", -2, 300, 1000, true, -2, 300, 360, 699},
      {"energy, more than it has", -2, -5000, 1000, true, -2, 1000, 360, -1},
      {"energy, the lowest cell value", -2, INT16_MIN, 1000, true, -2, 1000, 360, -1},
      {"body", -6, 0, 1000, true, -6, 510, 360, 999},
      {"poison fires nothing", -5, 100, 1000, false, 0, 0, 0, 1000},
      {"virus fires nothing here", -7, 100, 1000, false, 0, 0, 0, 1000},
      {"below -7 fires nothing", -9, 100, 1000, false, 0, 0, 0, 1000},
  };
  for (const FireCase& c : cases) {
    SCOPED_TRACE(c.what);
    w.Shots.clear();
    const int n = Robot(1000, 1000, 1000);
    R(n).nrg = c.nrg;
    R(n).mem[cell::shoot] = c.shoot;
    R(n).mem[cell::shootval] = c.shootval;
    Shoot(w, n);
    EXPECT_EQ(R(n).mem[cell::shoot], 0);
    EXPECT_EQ(R(n).mem[cell::shootval], 0);
    EXPECT_NEAR(R(n).nrg, c.nrgAfter, 1e-3);
    EXPECT_EQ(InUse(), c.fired ? 1 : 0);
    if (c.fired) {
      EXPECT_EQ(S(1).shottype, c.type);
      EXPECT_EQ(S(1).shotval, c.value);
      EXPECT_NEAR(S(1).range, c.range, 1e-3);
      EXPECT_EQ(S(1).shooter, n);
    }
  }
}

TEST_F(Shots, VenomAndWasteShotsComeFromTheStores) {
  const int n = Robot(1000, 1000);
  R(n).venom = 100;
  R(n).mem[cell::shoot] = -3;
  Shoot(w, n);  // value 0: a twentieth of the venom
  EXPECT_EQ(S(1).shotval, 5);
  EXPECT_FLOAT_EQ(R(n).venom, 95);
  EXPECT_EQ(R(n).mem[cell::venom], 95);
  EXPECT_FLOAT_EQ(R(n).nrg, 999);

  R(n).waste = 50;
  R(n).mem[cell::shoot] = -4;
  Shoot(w, n);  // value 0 carries nothing, and is still fired
  EXPECT_EQ(S(2).shottype, -4);
  EXPECT_EQ(S(2).shotval, 0);
  EXPECT_FLOAT_EQ(R(n).waste, 50);

  R(n).mem[cell::shoot] = -4;
  R(n).mem[cell::shootval] = 80;
  Shoot(w, n);  // more than it holds: all of it
  EXPECT_EQ(S(3).shotval, 50);
  EXPECT_FLOAT_EQ(R(n).waste, 0);
  EXPECT_FLOAT_EQ(R(n).pwaste, 0.5f);

  R(n).waste = -20;
  R(n).mem[cell::shoot] = -4;
  R(n).mem[cell::shootval] = 80;
  Shoot(w, n);  // a negative store gives nothing
  EXPECT_EQ(S(4).shotval, 0);
  EXPECT_FLOAT_EQ(R(n).waste, -20);
}

TEST_F(Shots, HugeValuesSaturateAndTheCostIsTheEnergyLeft) {
  const int n = Robot(1000, 1000, 32000);
  R(n).multibot = -1;
  R(n).tiecount = 3;
  R(n).mem[cell::shoot] = -1;
  R(n).mem[cell::shootval] = 32000;
  Shoot(w, n);
  EXPECT_EQ(S(1).shotval, 32000);
  EXPECT_FLOAT_EQ(R(n).nrg, 0);

  EXPECT_EQ(LaunchShot(w, n, 50, 40000, 1), 2);
  EXPECT_EQ(S(2).shotval, 32000);
  EXPECT_EQ(LaunchShot(w, n, 50, -40000, 1), 3);
  EXPECT_EQ(S(3).shotval, -32000);
}

TEST_F(Shots, LaunchPlacesTheShotAtTheCentreMovingAlongTheAim) {
  const int n = Robot(1000, 2000, 800);
  RobotRec& r = R(n);
  r.vx = 3;
  r.vy = -2;
  w.Index.SetAim(n, 1.0f);
  r.mem[cell::vloc] = 1500;
  r.mem[cell::venval] = -9;

  struct Case {
    const char* what;
    int16_t backshot, shotaim;
    double dir;  // before the spread
  };
  const Case cases[] = {
      {"along the aim", 0, 0, 1.0},
      {"backwards", 1, 0, 1.0 - 3.141 + 6.282},
      {"aim offset", 0, 300, 1.0 - 1.5},
      {"aim offset wrapped", 0, 300 + 2 * 1256, 1.0 - 1.5},
      {"aim offset wrapped up", 0, -300 - 1256, 1.0 + 1.5},
      {"the offset wins over backwards", 1, 300, 1.0 - 1.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    r.mem[cell::backshot] = c.backshot;
    r.mem[cell::shotaim] = c.shotaim;
    Rng copy = w.rng;
    const double d = c.dir + Random(copy, -2, 2) / 20.0;
    const int s = LaunchShot(w, n, -1, 100, 1);
    const ShotRec& sh = S(s);
    EXPECT_EQ(sh.x, 1061);
    EXPECT_EQ(sh.y, 2061);
    EXPECT_EQ(sh.vx, std::nearbyint(40 * std::cos(d)) + 3);
    EXPECT_EQ(sh.vy, std::nearbyint(-40 * std::sin(d)) - 2);
    EXPECT_EQ(sh.speed, 40);
    EXPECT_EQ(sh.ttl, 2000);
    EXPECT_EQ(sh.ShotColor, 0x336699);
    EXPECT_FLOAT_EQ(sh.shotnrg, 360);
    EXPECT_EQ(sh.hitloc, 1000);
    EXPECT_EQ(sh.hitval, -9);
    EXPECT_EQ(sh.fromspecies, "Alpha.txt");
    EXPECT_EQ(r.mem[cell::backshot], 0);
    EXPECT_EQ(r.mem[cell::shotaim], 0);
    EndShot(w, s);
  }

  // Energy shots are white; a multibot's shots reach by its mass.
  r.multibody = 20;
  const int s = LaunchShot(w, n, -2, 100, 2);
  EXPECT_EQ(S(s).ShotColor, 0xFFFFFF);
  EXPECT_NEAR(S(s).range, 2 * 60 * std::log(20.0), 1e-3);
  r.mem[cell::vloc] = -5;
  EXPECT_EQ(S(LaunchShot(w, n, -3, 100, 1)).hitloc, 0);
}

// ---- flight ----

TEST_F(Shots, EnergyStaysNearItsStartThenFallsToZeroAtTheRange) {
  const int s = Shot(1000, 1000, -2, 0, 100, 360, 40, 0);
  const float expected[] = {357.35f, 356.42f, 355.18f, 353.44f, 350.85f, 346.52f, 337.91f, 312.60f};
  float last = S(s).shotnrg;
  for (float e : expected) {
    StepShots(w);
    ASSERT_NE(S(s).inuse, 0);
    EXPECT_NEAR(S(s).shotnrg, e, 0.05);
    EXPECT_LT(S(s).shotnrg, last);
    last = S(s).shotnrg;
  }
  StepShots(w);  // 360 travelled
  EXPECT_EQ(S(s).shotnrg, 0);
  EXPECT_EQ(S(s).inuse, 0);
  EXPECT_EQ(S(s).x, 1000 + 9 * 40);
}

TEST_F(Shots, ShotsThatCannotFlyStillEnd) {
  // At rest: nothing is travelled, the time to live ends it.
  const int rest = Shot(1000, 1000, -2, 0, 100, 360);
  // No range: spent in its first cycle, and no NaN on the way.
  const int none = Shot(3000, 1000, -2, 0, 100, 0, 10, 0);
  StepShots(w);
  EXPECT_EQ(S(none).inuse, 0);
  EXPECT_EQ(S(none).shotnrg, 0);
  for (int i = 1; i < 2000; ++i) StepShots(w);
  EXPECT_NE(S(rest).inuse, 0);
  EXPECT_EQ(S(rest).ttl, 0);
  StepShots(w);
  EXPECT_EQ(S(rest).inuse, 0);
}

TEST_F(Shots, FieldEdgesBounceOrWrap) {
  struct Case {
    const char* what;
    int16_t wrapTB, wrapLR;
    int32_t x, y, vx, vy;
    int32_t ex, ey, evx, evy;
  };
  const Case cases[] = {
      {"bottom", 0, 0, 5000, 11990, 0, 40, 5000, 12000, 0, -40},
      {"top", 0, 0, 5000, 10, 5, -40, 5005, 0, 5, 40},
      {"left", 0, 0, 10, 5000, -40, 0, 0, 5000, 40, 0},
      {"right", 0, 0, 15990, 5000, 40, 0, 16000, 5000, -40, 0},
      {"bottom wraps", -1, 0, 5000, 11990, 7, 40, 5007, 30, 7, 40},
      {"top wraps", -1, 0, 5000, 10, 0, -40, 5000, 11970, 0, -40},
      {"right wraps", 0, -1, 15990, 5000, 40, 0, 30, 5000, 40, 0},
      {"left wraps", 0, -1, 10, 5000, -40, 0, 15970, 5000, -40, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    w.CurSett.WrapTopBottom = c.wrapTB;
    w.CurSett.WrapLeftRight = c.wrapLR;
    const int s = Shot(c.x, c.y, -2, 0, 0, 100000, c.vx, c.vy);
    StepShots(w);
    EXPECT_EQ(S(s).x, c.ex);
    EXPECT_EQ(S(s).y, c.ey);
    EXPECT_EQ(S(s).vx, c.evx);
    EXPECT_EQ(S(s).vy, c.evy);
    EXPECT_NE(S(s).inuse, 0);
    EndShot(w, s);
  }
}

TEST_F(Shots, AShotKeepsTheLastNodeLeftOfIt) {
  int at[5] = {};
  for (int i = 1; i <= 4; ++i) at[i] = Robot(1000 * i, 5000);
  w.Index.Rebuild(w.RobList);
  auto node = [&](int i) { return w.RobList.searchrob(static_cast<int16_t>(at[i])); };
  EXPECT_EQ(S(LaunchShot(w, at[4], -2, 0, 1)).stored, node(4));
  EXPECT_EQ(S(LaunchShot(w, at[1], -2, 0, 1)).stored, node(1));
  EXPECT_EQ(S(Shot(2500, 5000, -2, 0, 0)).stored, node(2));      // found through the x-index
  EXPECT_EQ(S(Shot(1000, 5000, -2, at[3], 0)).stored, list::head);  // nothing left of it
  const int s = Shot(2990, 5000, -2, 0, 0, 100000, 40, 0);
  EXPECT_EQ(S(s).stored, node(2));
  StepShots(w);
  EXPECT_EQ(S(s).stored, node(3));
}

// During a shot pass the node is found along the chain's x by rank: from every start
// (the sentinels, nodes left and right of the shot, a node that has left the list)
// it must be the node the walk finds, with robots sharing x and the shot on them.
TEST_F(Shots, TheNodeOfAPassIsTheNodeOfTheWalk) {
  w.CurSett.FieldW = 4000;
  std::vector<int> at;
  for (int32_t x : {0, 100, 100, 100, 250, 900, 900, 3999, 4000}) at.push_back(Robot(x, 5000));
  const int gone = Robot(2000, 5000);
  R(gone).inuse = 0;
  w.RobList.delrobot(w.RobList.searchrob(static_cast<int16_t>(gone)));
  std::vector<int32_t> starts = {list::head, list::last, gone};
  for (int n : at) starts.push_back(w.RobList.searchrob(static_cast<int16_t>(n)));
  const int s = Shot(0, 5000, -2, 0, 0, 100000);
  for (int32_t x : {0, 1, 99, 100, 101, 250, 899, 900, 901, 3999, 4000}) {
    for (int32_t start : starts) {
      SCOPED_TRACE(::testing::Message() << "x " << x << " from " << start);
      S(s).x = x;
      S(s).stored = start;
      ShotEdgeAndNode(w, s);
      const int32_t walked = S(s).stored;
      BuildShotBands(w);
      ASSERT_TRUE(w.Cycle.ShotBands.valid);
      S(s).stored = start;
      ShotEdgeAndNode(w, s);
      EXPECT_EQ(S(s).stored, walked);
      DropShotBands(w);
    }
  }
}

// The same in a crowd: many robots to a cell of x in places, empty cells between,
// robots on the field's edges, and shots on every x of a stretch and beyond the field.
TEST_F(Shots, TheNodeOfAPassIsTheNodeOfTheWalkInACrowd) {
  w.CurSett.FieldW = 3000;
  w.CurSett.WrapLeftRight = 1;  // far right stays beyond the field, past the cells
  Rng rng(11);
  std::vector<int32_t> starts = {list::head, list::last};
  for (int i = 0; i < 120; ++i) {
    const int32_t x = i < 60 ? 1200 + static_cast<int32_t>(Random(rng, 0, 30)) : static_cast<int32_t>(Random(rng, 0, 3000));
    starts.push_back(w.RobList.searchrob(static_cast<int16_t>(Robot(x, 5000))));
  }
  starts.push_back(w.RobList.searchrob(static_cast<int16_t>(Robot(0, 5000))));
  starts.push_back(w.RobList.searchrob(static_cast<int16_t>(Robot(3000, 5000))));
  const int s = Shot(0, 5000, -2, 0, 0, 100000);
  auto NodeAt = [&](int32_t x, int32_t start) {
    S(s).x = x;
    S(s).stored = start;
    ShotEdgeAndNode(w, s);
    return S(s).stored;
  };
  std::vector<int32_t> xs;
  for (int32_t x = 1150; x <= 1260; ++x) xs.push_back(x);
  for (int32_t x : {-1, 0, 1, 2999, 3000, 3001, 3100, 20000}) xs.push_back(x);
  for (int32_t x : xs) {
    for (size_t k = 0; k < starts.size(); k += 7) {
      SCOPED_TRACE(::testing::Message() << "x " << x << " from " << starts[k]);
      DropShotBands(w);
      const int32_t walked = NodeAt(x, starts[k]);
      BuildShotBands(w);
      ASSERT_TRUE(w.Cycle.ShotBands.valid);
      EXPECT_EQ(NodeAt(x, starts[k]), walked);
    }
  }
  DropShotBands(w);
}

TEST_F(Shots, FarOutsideTheFieldTheNodeWalkStops) {
  w.CurSett.WrapLeftRight = -1;
  Robot(5000, 5000);
  const int s = Shot(-50000, 5000, -2, 0, 0, 100000);
  EXPECT_EQ(S(s).stored, list::head);
  const int t = Shot(200000000, 5000, -2, 0, 0, 100000);
  EXPECT_EQ(ShotHitTest(w, t), 0);
}

// ---- hits ----

TEST_F(Shots, HitAreaIsInsideTheBoxInXAndAroundTheCentreInY) {
  const int r = Robot(5000, 5000);
  const int big = Robot(9000, 5000, 8000);  // radius 10
  struct Case {
    int32_t x, y;
    int hit;
  };
  const Case cases[] = {
      {5000, 5060, 0}, {5001, 5060, r}, {5119, 5060, r}, {5120, 5060, 0},
      {5060, 4999, 0}, {5060, 5000, r}, {5060, 5120, r}, {5060, 5121, 0},
      {9060, 4990, big}, {9060, 5130, big}, {9060, 4989, 0}, {9060, 5131, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
    const int s = Shot(c.x, c.y, -2, 0, 0);
    EXPECT_EQ(ShotHitTest(w, s), c.hit);
    EndShot(w, s);
  }
}

TEST_F(Shots, TheLeftmostRobotIsHitAndNeverTheShooter) {
  const int a = Robot(5000, 5000);
  const int b = Robot(5050, 5000);
  EXPECT_EQ(ShotHitTest(w, Shot(5100, 5060, -2, 0, 0)), a);
  EXPECT_EQ(ShotHitTest(w, Shot(5100, 5060, -2, a, 0)), b);
  EXPECT_EQ(ShotHitTest(w, Shot(5100, 5060, -2, b, 0)), a);
  EXPECT_EQ(ShotHitTest(w, Shot(5040, 5060, -2, a, 0)), 0);  // b's box begins right of it
}

// Shot s tested by the walk of the chain and by the bands, which must hit the same
// robot; walked becomes the robot hit (0 for none). The shot ends.
void HitByWalkAndBands(World& w, int s, int& walked) {
  DropShotBands(w);
  walked = ShotHitTest(w, s);
  BuildShotBands(w);
  ASSERT_TRUE(w.Cycle.ShotBands.valid);
  EXPECT_EQ(ShotHitTest(w, s), walked);
  DropShotBands(w);
  EndShot(w, s);
}

// The bands must find the robot the chain walk finds: robots crowded around band
// borders, sharing x, of several sizes, one dead, one the shooter; shots over the
// whole crowd.
TEST_F(Shots, BandsHitWhatTheChainWalkHits) {
  w.CurSett.FieldH = 3000;
  w.CurSett.FieldW = 10000;
  Rng rng(7);
  std::vector<int> robots;
  for (int i = 0; i < 300; ++i) {
    const int32_t x = 4000 + static_cast<int32_t>(Random(rng, 0, 40)) * 10;
    const int32_t y = 400 + static_cast<int32_t>(Random(rng, 0, 100)) * 7;  // across 720 and 1440
    robots.push_back(Robot(x, y, static_cast<float>(Random(rng, 0, 4)) * 8000));
  }
  R(robots[5]).inuse = 0;
  for (int n : robots) w.Index.Sync(n);
  const int shooter = robots[17];
  int hits = 0;
  for (int32_t x = 3990; x <= 4530; x += 13) {
    for (int32_t y = 380; y <= 1250; y += 11) {
      SCOPED_TRACE(::testing::Message() << x << "," << y);
      int walked = 0;
      ASSERT_NO_FATAL_FAILURE(HitByWalkAndBands(w, Shot(x, y, -2, shooter, 0), walked));
      if (walked != 0) ++hits;
    }
  }
  EXPECT_GT(hits, 500);  // the sweep meets the crowd, not only empty field
}

// The hit search of the bands starts its walk at a step of x (256 wide in a field
// this size): robots just left and right of step edges, shots whose reach begins
// on every x around them, in a band of their own and on a band border.
TEST_F(Shots, BandsHitWhatTheChainWalkHitsAroundTheStepsOfX) {
  w.CurSett.FieldH = 3000;
  w.CurSett.FieldW = 4000;
  for (int32_t q : {1, 2, 5, 6})
    for (int32_t d : {-2, -1, 0, 1, 2, 3, 130})
      for (int32_t y : {1000, 1440}) Robot(q * 256 + d, y);
  int hits = 0;
  for (int32_t q : {1, 2, 5, 6}) {
    for (int32_t x = q * 256 - 4; x <= q * 256 + 140; ++x) {
      for (int32_t y : {1060, 1500, 1380}) {
        SCOPED_TRACE(::testing::Message() << x << "," << y);
        int walked = 0;
        ASSERT_NO_FATAL_FAILURE(HitByWalkAndBands(w, Shot(x, y, -2, 0, 0), walked));
        if (walked != 0) ++hits;
      }
    }
  }
  EXPECT_GT(hits, 1000);
}

TEST_F(Shots, AParentsShotIsSpentOnItsNewbornChild) {
  const int parent = Robot(1000, 1000);
  for (int age : {1, 2}) {
    SCOPED_TRACE(age);
    const int child = Robot(5000, 5000);
    R(child).parentserial = R(parent).serial;
    R(child).age = age;
    const int s = Shot(5050, 5060, -2, parent, 100);
    StepShots(w);
    EXPECT_EQ(S(s).inuse, 0);
    if (age == 1) {
      EXPECT_FLOAT_EQ(R(child).nrg, 1000);
      EXPECT_EQ(R(child).mem[cell::hitkind], 0);
    } else {
      EXPECT_GT(R(child).nrg, 1000);
      EXPECT_EQ(R(child).mem[cell::hitkind], -2);
    }
    R(child).inuse = 0;
    w.RobList.delrobot(child);
  }
}

TEST_F(Shots, ASpentShotStillHitsInItsLastCycle) {
  const int t = Robot(5000, 5000);
  const int s = Shot(5010, 5060, -4, 0, 100, 40, 40, 0);  // range 40: spent after one move
  StepShots(w);
  EXPECT_EQ(S(s).inuse, 0);
  EXPECT_EQ(R(t).mem[cell::hitkind], -4);
}

TEST_F(Shots, RemovedOrReloadedRobotsAreNeverReachedThroughAShot) {
  w.NoDeathBurst = -1;
  const int a = Robot(5000, 5000);
  const int s = Shot(5050, 5060, -2, 0, 100, 100000);
  ASSERT_EQ(S(s).stored, w.RobList.searchrob(static_cast<int16_t>(a)));
  RemoveRobot(w, a);
  EXPECT_EQ(ShotHitTest(w, s), 0);

  // The slot is taken again far away, and another robot stands under the shot.
  const int again = Robot(9000, 5000);
  ASSERT_EQ(again, a);
  const int b = Robot(5010, 5000);
  S(s).stored = a;
  EXPECT_EQ(ShotHitTest(w, s), b);

  // A load rebuilds the list from scratch.
  w.RobList.deleteall();
  w.RobList.addrobot(static_cast<int16_t>(again), 9000);
  w.RobList.addrobot(static_cast<int16_t>(b), 5010);
  EXPECT_EQ(ShotHitTest(w, s), b);

  // A slot that is in the list but not live is passed over.
  R(b).inuse = 0;
  EXPECT_EQ(ShotHitTest(w, s), 0);
}

TEST_F(Shots, AResponseInTheSameSlotDoesNotChangeTheHit) {
  const int shooter = Robot(1000, 5000);
  const int t = Robot(5000, 5000);
  const int s = Shot(5050, 5060, -1, shooter, 100);
  ASSERT_EQ(s, 1);
  S(s).ttl = 0;  // its life ends this cycle, the response's does not
  StepShots(w);
  // 99: the feed value scaled by the energy left after one cycle at rest.
  EXPECT_NEAR(R(t).nrg, 1000 - 0.9 * 99, 1e-3);
  EXPECT_EQ(R(t).mem[cell::hitkind], -1);
  ASSERT_NE(S(1).inuse, 0);
  EXPECT_EQ(S(1).shottype, -2);
  EXPECT_EQ(S(1).shooter, t);
  EXPECT_EQ(S(1).shotval, 99);
  EXPECT_EQ(S(1).ttl, 2000);
  EXPECT_FLOAT_EQ(S(1).range, 360);
}

TEST_F(Shots, AllEffectsReachTheirTargetsThroughTheShotUpdate) {
  struct Case {
    int16_t type;
    bool wall;
    bool affected;
  };
  const Case cases[] = {
      {-1, false, true}, {-1, true, false}, {-2, true, true}, {-4, false, true}, {-4, true, false},
      {-6, false, true}, {-6, true, false}, {200, true, true}, {0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.type << (c.wall ? " wall" : ""));
    w.Shots.clear();
    const int t = Robot(5000, 5000, 1000);
    R(t).wall = c.wall ? -1 : 0;
    const int s = Shot(5050, 5060, c.type, 0, 100);
    StepShots(w);
    EXPECT_TRUE(S(s).inuse == 0 || S(s).shooter == t);  // spent, or a response took it
    const bool changed = R(t).nrg != 1000 || R(t).waste != 0 || R(t).body != 1000 || R(t).mem[200] != 0;
    EXPECT_EQ(changed, c.affected);
    EXPECT_EQ(R(t).mem[cell::hitkind], c.type);  // sensed in every case
    R(t).inuse = 0;
    w.RobList.delrobot(t);
  }
}

// A hit changes the body of its target, and with it whether a later shot of the same
// pass reaches that target: the later shot's test must see the change, on every
// number of threads. The many idle shots far away make the pass large enough to be
// spread over the threads.
TEST_F(Shots, AHitEarlierInThePassDecidesWhetherALaterShotHits) {
  struct Case {
    int16_t firstType;
    float body;
    bool secondHits;
  };
  // Energy: body 400 + 604, reach 60.5 -> 61.3. Feed: body 1000 - 318, 61.25 -> 60.9.
  const Case cases[] = {{-2, 400, true}, {-1, 1000, false}};
  for (const Case& c : cases) {
    for (int threads : {1, 4}) {
      SCOPED_TRACE(::testing::Message() << c.firstType << " threads " << threads);
      w.Cycle.Threads = threads;
      w.Shots.clear();
      const int t = Robot(5000, 5000, c.body);
      R(t).nrg = 32000;
      ASSERT_EQ(Shot(5060, 5060, c.firstType, 0, 32000), 1);
      ASSERT_EQ(Shot(5060, 5121, -4, 0, 100), 2);  // 61 below the centre
      for (int i = 0; i < 200; ++i) Shot(200 + 20 * i, 200, -2, 0, 0);
      StepShots(w);
      EXPECT_NE(R(t).body, c.body);
      EXPECT_EQ(R(t).mem[cell::hitkind], c.secondHits ? -4 : c.firstType);
      EXPECT_EQ(S(2).inuse == 0, c.secondHits);
      R(t).inuse = 0;
      w.RobList.delrobot(t);
    }
  }
}

// ---- shots from the rest of the world ----

TEST_F(Shots, ACorpseDecaysIntoAShot) {
  w.CurSett.DecayEvery = 1;
  w.CurSett.DecayAmount = 10;
  w.CurSett.DecayKind = 2;
  const int n = Robot(1000, 1000, 1000);
  R(n).corpse = -1;
  DecayCorpse(w, n);
  EXPECT_EQ(S(1).shottype, -4);
  EXPECT_EQ(S(1).shotval, 10);
  EXPECT_EQ(S(1).shooter, n);
  w.CurSett.DecayKind = 3;
  DecayCorpse(w, n);
  EXPECT_EQ(S(2).shottype, -2);
  w.CurSett.DecayKind = 1;
  DecayCorpse(w, n);
  EXPECT_EQ(InUse(), 2);
}

TEST_F(Shots, RemovingARobotFiresTheDeathBurstUnlessSwitchedOff) {
  const int a = Robot(1000, 1000);
  RemoveRobot(w, a);
  EXPECT_EQ(InUse(), 20);
  w.NoDeathBurst = -1;
  const int b = Robot(3000, 1000);
  RemoveRobot(w, b);
  EXPECT_EQ(InUse(), 20);
}

}  // namespace
