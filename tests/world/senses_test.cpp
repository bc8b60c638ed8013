#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "common/contact_senses.h"
#include "common/mem_cells.h"
#include "world/motion.h"
#include "world/motion_fixture.h"
#include "world/robot_removal.h"
#include "world/senses.h"

namespace {

class Senses : public MotionWorld {
 protected:
  // A robot that reads its eyes, at the middle of the field.
  int Seer(float aim = 0) {
    const int n = Add(5000, 5000, 0, aim);
    R(n).useseyes = -1;
    return n;
  }
  void Drop(int n) {
    R(n).inuse = 0;
    w.RobList.delrobot(Node(n));
  }
};

// ---- eyes ----

TEST_F(Senses, EyeValueIsAboutTwelveThousandOverDistance) {
  struct Case {
    int32_t d;
    int16_t eye5;
    int16_t eye3;  // covered only by a near robot
  };
  const Case cases[] = {
      {120, 91, 91}, {300, 40, 0}, {600, 20, 0}, {1000, 12, 0}, {1439, 8, 0}, {1440, 0, 0},
  };
  const int s = Seer();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.d);
    const int t = Add(5000 + c.d, 5000);
    Index();
    UpdateSenses(w, Node(s));
    EXPECT_EQ(Cell(s, cell::eye5), c.eye5);
    EXPECT_EQ(Cell(s, cell::eye3), c.eye3);
    EXPECT_EQ(R(s).eyetarget, c.eye5 > 0 ? t : 0);
    R(s).eyetarget = 0;
    Drop(t);
  }
}

TEST_F(Senses, BearingChoosesTheEye) {
  struct Case {
    double bearing;  // anticlockwise from the aim
    int eye;         // 0: not seen
  };
  const Case cases[] = {
      {0, cell::eye5}, {0.2, cell::eye4}, {0.4, cell::eye3}, {0.6, cell::eye2},
      {-0.2, cell::eye6}, {-0.4, cell::eye7}, {-0.6, cell::eye8}, {0.7, 0}, {3.0, 0},
  };
  const int s = Seer();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bearing);
    const int t = Add(5000 + static_cast<int32_t>(std::lround(1000 * std::cos(c.bearing))),
                      5000 - static_cast<int32_t>(std::lround(1000 * std::sin(c.bearing))));
    Index();
    EyeScan(w, Node(s), kEyeRange);
    for (int e = cell::eye1; e <= cell::eye9; ++e) EXPECT_EQ(Cell(s, e), e == c.eye ? 12 : 0) << e;
    Drop(t);
  }
}

TEST_F(Senses, NearestRobotAheadTakesTheMiddleEye) {
  const int s = Seer();
  const int near = Add(5300, 5000);
  Add(5600, 5000);
  Index();
  UpdateSenses(w, Node(s));
  EXPECT_EQ(Cell(s, cell::eye5), 40);
  EXPECT_EQ(R(s).eyetarget, near);
}

TEST_F(Senses, EqualValuesGoToTheFirstRobotInScanOrder) {
  // Facing up: the left side of the index is scanned before the right side.
  {
    const int s = Seer(1.5705f);
    const int right = Add(5010, 4500);
    const int left = Add(4990, 4500);
    Index();
    EyeScan(w, Node(s), kEyeRange);
    EXPECT_GT(Cell(s, cell::eye5), 0);
    EXPECT_EQ(R(s).eyetarget, left);
    for (int n : {s, right, left}) Drop(n);
  }
  // Two robots at the same x: the one nearer in the index (earlier in the list) wins.
  for (bool lowerFirst : {true, false}) {
    SCOPED_TRACE(lowerFirst);
    const int s = Seer();
    const int first = Add(5300, lowerFirst ? 5010 : 4990);
    const int second = Add(5300, lowerFirst ? 4990 : 5010);
    Index();
    EyeScan(w, Node(s), kEyeRange);
    EXPECT_EQ(R(s).eyetarget, first);
    R(s).eyetarget = 0;
    for (int n : {s, first, second}) Drop(n);
  }
}

TEST_F(Senses, ScanPassesRobotsOutOfRangeAndIgnoresDeadSlots) {
  const int s = Seer();
  Add(5100, 9000);  // nearer in x, far in y
  const int dead = Add(5200, 5000);
  const int seen = Add(5500, 5000);
  Index();
  R(dead).inuse = 0;
  UpdateSenses(w, Node(s));
  EXPECT_EQ(R(s).eyetarget, seen);
}

TEST_F(Senses, ShorterRangesOfTheTieAndMateSearch) {
  const int s = Seer(1.5705f);
  Add(5000, 4500);  // 500 straight ahead
  Index();
  EyeScan(w, Node(s), 480);
  EXPECT_EQ(R(s).eyetarget, 0);
  EyeScan(w, Node(s), 600);
  EXPECT_GT(R(s).eyetarget, 0);
}

TEST_F(Senses, RobotAloneSeesNothingAndKeepsItsReferenceCells) {
  const int s = Seer();
  Cell(s, cell::eye5) = 33;
  Cell(s, cell::refnrg) = 77;
  Index();
  UpdateSenses(w, Node(s));
  for (int e = 500; e <= 510; ++e) EXPECT_EQ(Cell(s, e), 0);
  EXPECT_EQ(R(s).eyetarget, 0);
  EXPECT_EQ(Cell(s, cell::refnrg), 77);
}

TEST_F(Senses, SeeRobotDistanceAndSamePlace) {
  const int a = Add(5000, 5000);
  const int b = Add(5000, 5120);
  int32_t D = 14400;
  SeeRobot(w, a, b, D);
  EXPECT_EQ(D, 132);
  D = 1440 * 1440;
  SeeRobot(w, a, b, D);
  EXPECT_EQ(D, 1441);
  D = 1;  // the same place: nothing seen, D unchanged
  SeeRobot(w, a, b, D);
  EXPECT_EQ(D, 1);
  EXPECT_EQ(R(a).eyetarget, 0);
}

// ---- the robot seen in eye 5 ----

TEST_F(Senses, ReferenceCellsDescribeTheRobotInEyeFive) {
  const int s = Seer();
  const int t = Add(5300, 5000);
  RobotRec& o = R(t);
  for (int i = 1; i <= 9; ++i) o.cmdcounts[i] = static_cast<int16_t>(10 * i);
  o.nrg = 40000;
  o.age = 77;
  o.mem[cell::out1] = 5;
  o.mem[cell::out2] = -6;
  o.mem[cell::aim] = 314;
  o.shell = 10.5f;
  o.body = 300;
  o.mem[cell::depth] = 4321;
  o.mem[cell::xpos] = 1234;
  o.vx = 3;
  o.vy = 4;
  o.mem[cell::poison] = 8;
  o.mem[cell::venom] = 9;
  o.killcount = 70000;
  o.multibot = -1;
  o.fixed = -1;
  o.mem[42] = 99;
  Cell(s, cell::memloc) = 42;
  Cell(s, cell::ownfwdv) = 1;
  R(s).venom = 12.5f;
  R(s).poison = 3.5f;
  Index();
  UpdateSenses(w, Node(s));

  ASSERT_EQ(R(s).eyetarget, t);
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(Cell(s, cell::refup + i - 1), 10 * i);
  EXPECT_EQ(R(s).eyetargetserial, o.serial);
  const std::pair<int, int> cells[] = {
      {cell::refnrg, 32000}, {cell::refage, 77},   {cell::in1, 5},         {cell::in2, -6},
      {cell::refaim, 314},   {cell::reftie, 90},   {cell::seeshell, 10},   {cell::seebody, 300},
      {cell::seeypos, 4321}, {cell::seexpos, 1234}, {cell::seefwdv, 2},    {cell::seebackv, -2},
      {cell::seerightv, 4},  {cell::seeleftv, -4}, {cell::seespeed, 4},    {cell::refpoison, 8},
      {cell::refvenom, 9},   {cell::refkills, 70000 - 65536}, {cell::seemulti, 1},
      {cell::memval, 99},    {cell::reffixed, 1},  {cell::venom, 12},      {cell::poison, 4},
  };
  for (auto [c, v] : cells) EXPECT_EQ(Cell(s, c), v) << c;

  // A memloc outside 1..1000 leaves memval alone.
  Cell(s, cell::memloc) = 0;
  Cell(s, cell::memval) = 5;
  R(s).eyetarget = 0;
  UpdateSenses(w, Node(s));
  EXPECT_EQ(Cell(s, cell::memval), 5);
}

// ---- light, day, energy, body and place ----

TEST_F(Senses, SunWhileFacingUp) {
  const std::pair<float, int16_t> cases[] = {{1.5f, 1}, {1.39f, 0}, {1.75f, 0}, {0, 0}, {4.7f, 0}};
  const int n = Add(5000, 5000);
  for (auto [aim, sun] : cases) {
    w.Index.SetAim(n, aim);
    SenseSun(w, n);
    EXPECT_EQ(Cell(n, cell::sun), sun) << aim;
  }
}

TEST_F(Senses, DaytimeCell) {
  const int n = Add(5000, 5000);
  Index();
  UpdateSenses(w, Node(n));
  EXPECT_EQ(Cell(n, cell::daytime), 1);
  w.Daytime = false;
  UpdateSenses(w, Node(n));
  EXPECT_EQ(Cell(n, cell::daytime), 0);
}

TEST_F(Senses, EnergyAndBodyChangeCells) {
  struct Case {
    const char* what;
    int32_t oldnrg;
    float nrg, oldbody, body;
    int16_t pain, pleas, bodyfall, bodyrise, nrgcell;
  };
  const Case cases[] = {
      {"lost energy, grew", 1000, 800, 100, 150, 200, -200, -50, 50, 800},
      {"energy above the cap", 1000, 40000, 0, 0, -31000, 31000, 0, 0, 32000},
      {"negative old values count as 0", -50, 100, -5, 10, -100, 100, -10, 10, 100},
      {"halves round to even", 0, 2.5f, 0, 0, -2, 2, 0, 0, 2},
      {"change beyond a cell saturates", 32000, -32000, 0, 0, 32767, -32768, 0, 0, -32000},
  };
  const int n = Add(5000, 5000);
  Index();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    R(n).oldnrg = c.oldnrg;
    R(n).nrg = c.nrg;
    R(n).oldbody = c.oldbody;
    R(n).body = c.body;
    UpdateSenses(w, Node(n));
    EXPECT_EQ(Cell(n, cell::pain), c.pain);
    EXPECT_EQ(Cell(n, cell::pleas), c.pleas);
    EXPECT_EQ(Cell(n, cell::bodyfall), c.bodyfall);
    EXPECT_EQ(Cell(n, cell::bodyrise), c.bodyrise);
    EXPECT_EQ(Cell(n, cell::nrg), c.nrgcell);
    EXPECT_EQ(R(n).oldnrg, c.nrgcell);
    EXPECT_FLOAT_EQ(R(n).oldbody, c.body);
  }
}

TEST_F(Senses, PlaceFixedAndSpeedCap) {
  const int n = Add(5000, 33000);
  R(n).fixed = -1;
  R(n).vx = 150;
  R(n).vy = -150;
  Cell(n, cell::depth) = 11;
  Index();
  UpdateSenses(w, Node(n));
  EXPECT_EQ(Cell(n, cell::xpos), 5000);
  EXPECT_EQ(Cell(n, cell::depth), 11);  // beyond a cell: kept
  EXPECT_EQ(Cell(n, cell::fixed), 1);
  EXPECT_FLOAT_EQ(R(n).vx, 100);
  EXPECT_FLOAT_EQ(R(n).vy, -100);
}

TEST_F(Senses, SlotThatIsNotLiveIsNeverSensed) {
  const int n = Seer();
  Add(5300, 5000);
  Index();
  R(n).inuse = 0;
  R(n).nrg = 500;
  UpdateSenses(w, Node(n));
  EXPECT_EQ(Cell(n, cell::nrg), 0);
  EXPECT_EQ(Cell(n, cell::eye5), 0);
}

// ---- touch and shots ----

TEST_F(Senses, TouchQuarterFromThePointOfContact) {
  // The robot faces +x; its centre is (1060, 1060).
  struct Case {
    int32_t px, py;
    int quarter;
  };
  const Case cases[] = {
      {1160, 1060, cell::hitup}, {960, 1060, cell::hitdn}, {1060, 1160, cell::hitdx}, {1060, 960, cell::hitsx},
  };
  for (const Case& c : cases) {
    const int n = Add(1000, 1000);
    SenseTouch(w, n, c.px, c.py);
    for (int k : {cell::hitup, cell::hitdn, cell::hitdx, cell::hitsx})
      EXPECT_EQ(Cell(n, k), k == c.quarter ? 1 : 0) << c.px << "," << c.py << " cell " << k;
    EXPECT_EQ(Cell(n, cell::hit), 1);
    Drop(n);
  }
}

TEST_F(Senses, ShotHitDirectionAndKind) {
  const int n = Add(1000, 1000);
  SenseShotHit(w, n, 1060, 1160, -2);  // from the right of a robot facing +x
  EXPECT_EQ(Cell(n, cell::shdx), -2);
  EXPECT_EQ(Cell(n, cell::shup), 0);
  EXPECT_EQ(Cell(n, cell::hitkind), -2);
  EXPECT_EQ(Cell(n, cell::hitdir), 314);
}

TEST_F(Senses, ContactCellsLastOneRunOfTheDnaButHitStays) {
  const int a = Add(1000, 1000);
  Add(1100, 1000);
  Index();
  MoveRobot(w, Node(a));
  EXPECT_EQ(Cell(a, cell::hitup), 1);
  ClearContactSenses(w.rob[a]);
  EXPECT_EQ(Cell(a, cell::hitup), 0);
  EXPECT_EQ(Cell(a, cell::hit), 1);
}

}  // namespace

namespace {

// The eye cells and the robot in eye 5 after one scan of each robot.
class BandScan : public Senses {
 protected:
  std::vector<std::array<int16_t, 12>> ScanAll(const std::vector<int>& robots, int range) {
    std::vector<std::array<int16_t, 12>> out;
    for (int n : robots) {
      R(n).eyetarget = 0;
      EyeScan(w, Node(n), range);
      std::array<int16_t, 12> got{};
      for (int c = 500; c <= 510; ++c) got[c - 500] = R(n).mem[c];
      got[11] = R(n).eyetarget;
      out.push_back(got);
    }
    return out;
  }
};

// The eyes of the senses loop read the bands of the field; they must see exactly
// what the walk of the whole index sees, first robot and all, on a crowded field
// with robots at equal x, on the band borders and outside the field (which the
// edge bands take in), and on a field smaller than where the robots stand.
TEST_F(BandScan, BandsSeeWhatTheIndexWalkSees) {
  std::vector<int> robots;
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t m) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int32_t>((seed >> 8) % m);
  };
  for (int i = 0; i < 600; ++i) {
    int32_t x = next(60) * 150;  // many robots share an x
    if (i % 13 == 0) x = next(2) ? -400 - next(300) : 9000 + next(500);
    const int32_t y = i % 7 == 0 ? next(3) * NeighbourBands::kBandHeight - 1 : next(7600) - 300;
    const int n = Add(x, y, 0, static_cast<float>(next(628)) / 100.0f);
    R(n).useseyes = -1;
    robots.push_back(n);
  }
  Index();
  for (int range : {kEyeRange, 600, 480}) {
    SCOPED_TRACE(range);
    const auto walked = ScanAll(robots, range);
    // The last field has so many bands that the scans search them instead of
    // reading the table of walk starts.
    for (const auto& [fieldW, fieldH] : {std::pair{9000, 7000}, std::pair{2500, 1800}, std::pair{9000, 3000000}}) {
      SCOPED_TRACE(fieldH);
      w.CurSett.FieldW = fieldW;
      w.CurSett.FieldH = fieldH;
      w.Index.BuildBands(w.CurSett.FieldH);
      ASSERT_TRUE(w.Index.Bands().valid);
      EXPECT_EQ(w.Index.Bands().upTo.empty(), fieldH == 3000000);
      EXPECT_EQ(ScanAll(robots, range), walked);
      w.Index.DropBands();
    }
  }
}

// The scans handed to the other cores take whether a robot is in use from the
// bands; they must see what a scan in the loop sees, robots in the index that are
// no longer in use included.
TEST_F(BandScan, ScansAheadSeeWhatTheLoopSees) {
  std::vector<int> robots, gone;
  uint32_t seed = 777;
  auto next = [&seed](uint32_t m) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int32_t>((seed >> 8) % m);
  };
  for (int i = 0; i < 400; ++i) {
    const int n = Add(next(60) * 100, next(4000), 0, static_cast<float>(next(628)) / 100.0f);
    R(n).useseyes = -1;
    (i % 5 == 0 ? gone : robots).push_back(n);
  }
  Index();
  for (int n : gone) R(n).inuse = 0;  // still in the index, out of use
  const auto inLoop = ScanAll(robots, kEyeRange);
  w.Index.BuildBands(w.CurSett.FieldH);
  ScanEyesAhead(w);
  std::vector<std::array<int16_t, 12>> ahead;
  for (int n : robots) {
    R(n).eyetarget = 0;
    UpdateSenses(w, Node(n));
    std::array<int16_t, 12> got{};
    for (int c = 500; c <= 510; ++c) got[c - 500] = R(n).mem[c];
    got[11] = R(n).eyetarget;
    ahead.push_back(got);
  }
  ForgetEyesAhead(w);
  w.Index.DropBands();
  EXPECT_EQ(ahead, inLoop);
}

}  // namespace

namespace {

// Eyes scanned ahead of the senses loop belong to the robot they were scanned for:
// a robot that takes its slot during the loop (the user's insert in a yield) sees
// for itself, and a target taken out meanwhile is not kept.
TEST_F(Senses, EyesScannedAheadStayWithTheirRobot) {
  const int s = Seer();
  const int t = Add(5300, 5000);
  Index();
  w.Index.BuildBands(w.CurSett.FieldH);
  ScanEyesAhead(w);
  Drop(t);  // the target goes during a yield
  UpdateSenses(w, Node(s));
  EXPECT_GT(Cell(s, cell::eye5), 0);
  EXPECT_EQ(R(s).eyetarget, 0);

  Add(5300, 5000);
  Index();
  w.Index.BuildBands(w.CurSett.FieldH);
  ScanEyesAhead(w);
  RemoveRobot(w, s);  // the seer goes during a yield, as the user takes it out
  const int n = Add(100, 100);  // into the seer's slot
  ASSERT_EQ(n, s);
  R(n).useseyes = -1;
  UpdateSenses(w, Node(n));
  EXPECT_EQ(Cell(n, cell::eye5), 0);
  ForgetEyesAhead(w);
  w.Index.DropBands();
}

}  // namespace
