/*
 * Tests how robots are born: by SplitRobot from one parent and by MateRobots from two. Both return
 * the child's slot, or 0 when no child is made. The tests place live robots with AddRobot, set
 * request cells or world limits, make the call, and then compare parents, child and the world's
 * counters. A split hands over a percentage of energy, body and waste; a mating also charges each
 * parent for its DNA. A refused split leaves the parent, the robot list, the serials and the birth
 * count as they were.
 */
#include "world/births.h"
#include "world/motion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>

#include "common/mem_cells.h"
#include "common/robot_table.h"
#include "dna/dna_bookkeeping.h"
#include "dna/mutation.h"
#include "support/test_support.h"
#include "world/robot_removal.h"

namespace {

using testsupport::MakeWorld;

constexpr DnaUnit Cond{dk::flow, flw::cond};
constexpr DnaUnit Start{dk::flow, flw::start};
constexpr DnaUnit Stop{dk::flow, flw::stop};
constexpr DnaUnit End{dk::flow, flw::end};
constexpr DnaUnit Store{dk::command, cmd::store};
constexpr DnaUnit Add{dk::command, cmd::add};
constexpr DnaUnit Num(int v) { return {dk::number, static_cast<int16_t>(v)}; }

// The vector starts with one default unit, so the first unit in the list lands at index 1 and unit
// numbers count from there.
Dna MakeDna(std::initializer_list<DnaUnit> units) {
  Dna dna(1);  // element 0 unused
  dna.insert(dna.end(), units);
  return dna;
}

// cond start 1 .up store stop end
Dna GoUp() { return MakeDna({Cond, Start, Num(1), Num(cell::up), Store, Stop, End}); }

// A live robot at (x, y) facing aim, listed in RobList, with its DNA tables built.
int AddRobot(World& w, int32_t x, int32_t y, float nrg = 10000, float body = 1000, float aim = 0,
             Dna dna = GoUp()) {
  const int n = testsupport::PlaceRobot(w, x, y, body, nrg, aim);
  RobotRec& r = w.rob[n];
  r.oldnrg = static_cast<int32_t>(nrg);
  // The DNA has to be in place before the gene table, the command and cond counts and the length
  // are worked out from it below.
  r.dna = std::move(dna);
  r.specfile = "Tester.txt";
  r.sender = "me";
  r.robcol = 0x00FF00;
  r.shape = 5;
  MakeGeneTable(w, n);
  CountDnaCommands(w, n);
  CountDnaConds(w, n);
  r.dnasize = static_cast<int16_t>(DnaLength(r.dna));
  return n;
}

// Every slot live; the fillers sit far away from the test's own robots.
void FillTable(World& w) {
  // Only free slots are taken, so robots a test has already added keep their data, but a robot
  // added afterwards finds no room. The fillers are marked live without being entered in RobList
  // or given DNA.
  for (int i = 1; i <= kMaxRobs; ++i)
    if (w.rob[i].inuse == 0) {
      w.rob[i].inuse = -1;
      w.Index.Move(i, -100000, -100000);
    }
  w.TopSlot = kMaxRobs;
}

// ---- splits ----

TEST(Split, SharesEverythingAndStampsTheChild) {
  auto world = MakeWorld();
  World& w = *world;
  w.CurSett.CycleCount = 77;
  w.CurSett.BirthsTotal = 5;
  const int n = AddRobot(w, 5000, 5000, 10000, 1000);
  RobotRec& p = w.rob[n];
  // A 30 percent share of these comes out whole: 60 of the 200 and 30 of the 100. The fields set
  // after them are inherited, not shared, so the child must show the same values, except for
  // generation, which goes up by one.
  p.waste = 200;
  p.pwaste = 100;
  p.generation = 3;
  p.mutrates[mr::Value] = 123;
  p.Skin[4] = 17;
  p.varlist[1] = 42;
  p.varcount = 1;
  p.vx = 2.5f;
  // Read before the split, so the checks below compare the child with the number the parent had
  // when it split.
  const int32_t parentSerial = p.serial;

  // The child gets 3000 of the 10000 energy and 300 of the 1000 body, and the parent keeps the
  // rest. The radius is worked out again on both sides as body / 800, and the child's mass as 300
  // / 10000 + 1 = 1.03.
  const int c = SplitRobot(w, n, 30);
  ASSERT_GT(c, 0);
  const RobotRec& k = w.rob[c];

  EXPECT_FLOAT_EQ(p.nrg, 7000);
  EXPECT_FLOAT_EQ(k.nrg, 3000);
  EXPECT_FLOAT_EQ(p.body, 700);
  EXPECT_FLOAT_EQ(k.body, 300);
  EXPECT_FLOAT_EQ(p.waste, 140);
  EXPECT_FLOAT_EQ(k.waste, 60);
  EXPECT_FLOAT_EQ(p.pwaste, 70);
  EXPECT_FLOAT_EQ(k.pwaste, 30);
  EXPECT_FLOAT_EQ(p.radius, 700.0f / 800);
  EXPECT_FLOAT_EQ(k.radius, 300.0f / 800);
  EXPECT_FLOAT_EQ(k.mass, 300.0f / 10000 + 1);
  EXPECT_EQ(k.oldnrg, 3000);
  EXPECT_EQ(p.oldnrg, 7000);

  // The parent faces aim 0, to the right, so the child is put 156 units further along x. It looks
  // back at its parent, with aim 0 + 3.14, and moves on with the parent's velocity.
  EXPECT_EQ(k.x, 5156);
  EXPECT_EQ(k.y, 5000);
  EXPECT_EQ(k.startx, 5156);
  EXPECT_EQ(k.starty, 5000);
  EXPECT_FLOAT_EQ(k.aim, 3.14f);
  EXPECT_FLOAT_EQ(k.vx, 2.5f);

  EXPECT_EQ(k.inuse, -1);
  EXPECT_EQ(k.generation, 4);
  EXPECT_EQ(k.parentserial, parentSerial);
  EXPECT_GT(k.serial, parentSerial);
  EXPECT_EQ(k.serial, w.LastSerial);
  // The count of sons belongs to the parent alone; the child starts from 0 instead of inheriting
  // it.
  EXPECT_EQ(p.sons, 1);
  EXPECT_EQ(k.sons, 0);
  EXPECT_EQ(k.borncycle, 77);
  EXPECT_EQ(w.CurSett.BirthsTotal, 6);
  // A result of list::last would mean that the child is not in the list.
  EXPECT_NE(w.RobList.searchrob(static_cast<int16_t>(c)), list::last);
  EXPECT_EQ(w.RobList.count(), 2);
  EXPECT_EQ(k.specfile, "Tester.txt");
  EXPECT_EQ(k.sender, "me");
  EXPECT_EQ(k.robcol, 0x00FF00);
  EXPECT_EQ(k.shape, 5);
  EXPECT_EQ(k.fixed, 0);

  EXPECT_EQ(k.dna, p.dna);
  EXPECT_EQ(k.dnasize, p.dnasize);
  EXPECT_EQ(k.genecount, 1);
  EXPECT_EQ(k.mutrates[mr::Value], 123);
  EXPECT_EQ(k.Skin[4], 17);
  EXPECT_EQ(k.varcount, 1);
  EXPECT_EQ(k.varlist[1], 42);
  EXPECT_EQ(k.defcount, 1);
  EXPECT_EQ(k.pos, 1);
  EXPECT_EQ(k.sp, 1);

  // The cells a newborn starts with.
  for (int cellno : {cell::setaim, cell::fixang, cell::tieang1, cell::tieang2, cell::tieang3, cell::tieang4})
    EXPECT_EQ(k.mem[cellno], 32000) << "cell " << cellno;
  EXPECT_EQ(k.mem[cell::nrg], 3000);
  EXPECT_EQ(k.mem[cell::fixpos], 0);
  EXPECT_EQ(k.mem[cell::repro], 0);
  EXPECT_EQ(p.mem[cell::nrg], 7000);
  EXPECT_EQ(p.mem[cell::body], 700);

  // Parent and child see each other at once.
  EXPECT_EQ(p.eyetarget, c);
  EXPECT_EQ(k.eyetarget, n);
}

TEST(Split, FixedParentGivesAFixedChild) {
  auto world = MakeWorld();
  World& w = *world;
  const int n = AddRobot(w, 5000, 5000);
  // The flag uses -1 for true, but the child's fixpos cell shows the same state as 1.
  w.rob[n].fixed = -1;
  const int c = SplitRobot(w, n, 50);
  ASSERT_GT(c, 0);
  EXPECT_EQ(w.rob[c].fixed, -1);
  EXPECT_EQ(w.rob[c].mem[cell::fixpos], 1);
}

TEST(Split, ChildLandsAheadAlongTheAimEvenBeyondAnEdge) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The aim is in radians and y grows downwards, so a quarter turn, 1.5705, takes the child from y
  // 5000 up to 4844. The cx and cy columns count only where born is true.
  struct Case {
    const char* what;
    float aim;
    int32_t px, py;
    int16_t wrapLR, wrapTB;
    bool born;
    int32_t cx, cy;
  };
  // The test world is 16000 by 12000.
  const Case cases[] = {
      {"right", 0.0f, 5000, 5000, 0, 0, true, 5156, 5000},
      {"up", 1.5705f, 5000, 5000, 0, 0, true, 5000, 4844},
      {"left", 3.141f, 5000, 5000, 0, 0, true, 4844, 5000},
      {"down", 4.7115f, 5000, 5000, 0, 0, true, 5000, 5156},
      // Without wrapping the spot beyond an edge is kept; the edge step moves the child back.
      {"right edge", 0.0f, 15870, 5000, 0, 0, true, 16026, 5000},
      {"top edge", 1.5705f, 5000, 10, 0, 0, true, 5000, -146},
      {"left edge", 3.141f, 30, 5000, 0, 0, true, -126, 5000},
      {"bottom edge", 4.7115f, 5000, 11870, 0, 0, true, 5000, 12026},
      {"NaN aim", nan, 5000, 5000, 0, 0, true, 5156, 5000},
      {"wrapping right edge", 0.0f, 15870, 5000, -1, 0, false, 0, 0},
      {"wrapping top edge", 1.5705f, 5000, 10, 0, -1, false, 0, 0},
      {"wrapping, inside", 0.0f, 5000, 5000, -1, -1, true, 5156, 5000},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.what);
    auto world = MakeWorld();
    World& w = *world;
    w.CurSett.WrapLeftRight = t.wrapLR;
    w.CurSett.WrapTopBottom = t.wrapTB;
    const int n = AddRobot(w, t.px, t.py, 10000, 1000, t.aim);
    const int c = SplitRobot(w, n, 50);
    // On a wrapping side the child's box must stay inside the field. From 15870 the child would
    // land at 15870 + 156 = 16026, so the split is refused and the parent keeps its energy.
    if (!t.born) {
      EXPECT_EQ(c, 0);
      EXPECT_FLOAT_EQ(w.rob[n].nrg, 10000);
      continue;
    }
    ASSERT_GT(c, 0);
    const RobotRec& k = w.rob[c];
    EXPECT_EQ(k.x, t.cx);
    EXPECT_EQ(k.y, t.cy);
    // The edge step brings a child born beyond an edge back into the field.
    CheckEdges(w, c);
    // Both limits are inclusive: a position equal to the field's size still passes.
    EXPECT_GE(k.x, 0);
    EXPECT_GE(k.y, 0);
    EXPECT_LE(k.x, w.CurSett.FieldW);
    EXPECT_LE(k.y, w.CurSett.FieldH);
    ASSERT_TRUE(std::isfinite(k.aim));
    EXPECT_TRUE(std::isfinite(k.aimx) && std::isfinite(k.aimy));
    // A NaN aim counts as 0. Otherwise the child turns by 3.14 and a sum above 6.28 is brought
    // back by one turn: 4.7115 + 3.14 = 7.8515 becomes 1.5715.
    const float parentAim = std::isnan(t.aim) ? 0.0f : t.aim;
    float expected = static_cast<float>(parentAim + 3.14);
    if (expected > 6.28f) expected = static_cast<float>(expected - 6.28);
    EXPECT_NEAR(k.aim, expected, 1e-5);
  }
}

TEST(Split, PercentIsClampedTo1Through99) {
  // Neither side can end up with nothing: 150 counts as 99, which leaves the parent 100 of its
  // 10000, while 0 and -5 count as 1, which gives the child 100.
  const struct {
    int per;
    float childNrg;
  } cases[] = {{150, 9900}, {99, 9900}, {50, 5000}, {1, 100}, {0, 100}, {-5, 100}};
  for (const auto& t : cases) {
    SCOPED_TRACE(t.per);
    auto world = MakeWorld();
    const int n = AddRobot(*world, 5000, 5000, 10000, 1000);
    const int c = SplitRobot(*world, n, t.per);
    ASSERT_GT(c, 0);
    EXPECT_FLOAT_EQ(world->rob[c].nrg, t.childNrg);
    EXPECT_FLOAT_EQ(world->rob[n].nrg, 10000 - t.childNrg);
  }
}

TEST(Split, FocusRobStandsInForMinusOne) {
  auto world = MakeWorld();
  World& w = *world;
  const int n = AddRobot(w, 5000, 5000);
  // A robot number of -1 asks for the selected robot. With FocusRob at 0 there is none, so the
  // call makes no child.
  w.FocusRob = 0;
  EXPECT_EQ(SplitRobot(w, -1, 50), 0);
  w.FocusRob = static_cast<int16_t>(n);
  const int c = SplitRobot(w, -1, 50);
  ASSERT_GT(c, 0);
  EXPECT_EQ(w.rob[c].parentserial, w.rob[n].serial);
}

TEST(Split, VegetablesAboveTheCapDoNotSplit) {
  // Only a count above the cap stops a split: 11 against 10 does, 10 against 10 does not. A robot
  // that is not a vegetable splits whatever the count is.
  const struct {
    bool veg;
    int16_t vegCount;
    bool born;
  } cases[] = {{true, 11, false}, {true, 10, true}, {false, 11, true}};
  for (const auto& t : cases) {
    SCOPED_TRACE(testing::Message() << "veg " << t.veg << " count " << t.vegCount);
    auto world = MakeWorld();
    World& w = *world;
    w.CurSett.VegPopCap = 10;
    w.VegCount = t.vegCount;
    const int n = AddRobot(w, 5000, 5000);
    w.rob[n].isveg = t.veg ? -1 : 0;
    const int c = SplitRobot(w, n, 50);
    EXPECT_EQ(c > 0, t.born);
    if (c > 0) {
      EXPECT_EQ(w.rob[c].isveg, w.rob[n].isveg);
    }
  }
}

TEST(Split, RefusedSplitsChargeNothing) {
  // The parent at 5000, 5000 would put its child at 5156, 5000. The first neighbour is 44 away
  // from that spot in x and 50 in y, the second 119 in x and 0 in y, so both are too close for a
  // box of 120.
  const struct {
    const char* what;
    float nrg;
    int32_t nbx, nby;  // a neighbour's box corner; x below 0 means none
  } cases[] = {
      {"neighbour on the spot", 10000, 5200, 5050},
      {"neighbour 119 away in x", 10000, 5156 + 119, 5000},
      {"no energy", 0, -1, 0},
      {"negative energy", -5, -1, 0},
      {"NaN energy", std::numeric_limits<float>::quiet_NaN(), -1, 0},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.what);
    auto world = MakeWorld();
    World& w = *world;
    const int n = AddRobot(w, 5000, 5000, t.nrg, 1000);
    if (t.nbx >= 0) AddRobot(w, t.nbx, t.nby);
    // These are read after the neighbour is placed, since adding it lengthens the list as well.
    const auto top = w.TopSlot;
    const auto serial = w.LastSerial;
    const int listed = w.RobList.count();
    EXPECT_EQ(SplitRobot(w, n, 50), 0);
    EXPECT_EQ(w.TopSlot, top);
    EXPECT_EQ(w.LastSerial, serial);
    EXPECT_EQ(w.RobList.count(), listed);
    EXPECT_EQ(w.CurSett.BirthsTotal, 0);
    // Body is compared rather than energy, because in the last case the energy is NaN, which
    // equals nothing, not even itself.
    EXPECT_FLOAT_EQ(w.rob[n].body, 1000);
    EXPECT_EQ(w.rob[n].sons, 0);
  }
}

TEST(Split, SpotOccupied) {
  auto world = MakeWorld();
  World& w = *world;
  const int a = AddRobot(w, 5000, 5000);
  const int gone = AddRobot(w, 9000, 9000);
  RemoveRobot(w, gone);
  // Two boxes collide only when their corners are less than 120 apart in both x and y. On a
  // wrapping side the whole box must fit: 15880 + 120 = 16000 still does, 15881 does not. An
  // ignore of 0 leaves no robot out, since slots count from 1.
  const struct {
    int32_t x, y;
    int ignore;
    int16_t wrapLR, wrapTB;
    bool occupied;
  } cases[] = {
      {5119, 5000, 0, 0, 0, true},     // 119 in x
      {5120, 5000, 0, 0, 0, false},    // 120 in x is clear
      {5000, 4881, 0, 0, 0, true},     // 119 in y
      {4880, 5119, 0, 0, 0, false},    // close in y, 120 in x
      {5000, 5000, a, 0, 0, false},    // the robot asking is ignored
      {9000, 9000, 0, 0, 0, false},    // a removed robot takes no room
      {-10, 300, 0, 0, 0, false},      // beyond the edge without wrapping
      {-10, 300, 0, -1, 0, true},      // crossing a wrapping edge
      {15881, 300, 0, -1, 0, true},    // box would end beyond 16000
      {15880, 300, 0, -1, 0, false},   // box ends on the edge
      {300, 11881, 0, 0, -1, true},
      {300, -1, 0, 0, -1, true},
      {300, 11881, 0, -1, 0, false},   // only the wrapping side counts
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(testing::Message() << t.x << "," << t.y);
    w.CurSett.WrapLeftRight = t.wrapLR;
    w.CurSett.WrapTopBottom = t.wrapTB;
    EXPECT_EQ(SpotOccupied(w, t.x, t.y, t.ignore), t.occupied);
  }
}

TEST(Split, MalformedChildGivesBackExactlyWhatItTook) {
  auto world = MakeWorld();
  World& w = *world;
  // No cond at all: the flow check fails.
  const int n = AddRobot(w, 5000, 5000, 10000, 1000, 0, MakeDna({Num(5), Num(6), End}));
  // The 4000 energy and 400 body meant for the child go back to the parent, whose radius and
  // oldnrg return to their old values too. The slot stays live with nothing in it to live on, and
  // the birth still counts.
  const int c = SplitRobot(w, n, 40);
  ASSERT_GT(c, 0);
  const RobotRec& p = w.rob[n];
  const RobotRec& k = w.rob[c];
  EXPECT_FLOAT_EQ(p.nrg, 10000);
  EXPECT_FLOAT_EQ(p.body, 1000);
  EXPECT_FLOAT_EQ(k.nrg, 0);
  EXPECT_FLOAT_EQ(k.body, 0);  // no body is made out of nothing
  EXPECT_FLOAT_EQ(p.radius, 1000.0f / 800);
  EXPECT_EQ(p.oldnrg, 10000);
  EXPECT_EQ(k.inuse, -1);  // it dies in the next update
  EXPECT_EQ(w.CurSett.BirthsTotal, 1);
}

TEST(Split, MreproMutatesTenTimesAsOftenAndKeepsTheParentsRates) {
  auto world = MakeWorld();
  World& w = *world;
  // Three numbers not followed by store: 5, 6 and 1.
  const int n = AddRobot(w, 5000, 5000, 10000, 1000, 0,
                         MakeDna({Cond, Start, Num(5), Num(6), Add, Num(1), Num(cell::up), Store, Stop, End}));
  RobotRec& p = w.rob[n];
  p.MutEnabled = -1;
  // With the other rates at zero, Value is the only one in play. A tenth of 10 is one in 1, which
  // takes chance out of the result: 5, 6 and 1 each change, the number before store does not, and
  // newmuts is exactly 3.
  p.mutrates.fill(0);
  p.mutrates[mr::Value] = 10;  // one in 10; one in 1 for an mrepro child
  // The cell marks this as an mrepro birth; the percentage that is shared out is the one passed to
  // SplitRobot.
  p.mem[cell::mrepro] = 20;
  const auto parentRates = p.mutrates;

  const int c = SplitRobot(w, n, 20);
  ASSERT_GT(c, 0);
  const RobotRec& k = w.rob[c];
  EXPECT_EQ(k.newmuts, 3);
  // The raised rates apply to this birth only. The child carries the parent's normal rates, so its
  // own descendants do not mutate ten times faster again.
  for (int i = 0; i < kMutRates; ++i) EXPECT_EQ(k.mutrates[i], parentRates[i]) << "rate " << i;
  EXPECT_EQ(p.mutrates, parentRates);
}

// ---- births while slots come and go ----

TEST(Births, SlotsNoLongerLiveNeverGiveBirth) {
  for (const char* how : {"removed", "dead"}) {
    SCOPED_TRACE(how);
    auto world = MakeWorld();
    World& w = *world;
    const int n = AddRobot(w, 5000, 5000);
    const int partner = AddRobot(w, 5400, 5000);
    w.rob[n].mem[cell::sexrepro] = 50;
    w.rob[partner].mem[cell::sexrepro] = 50;
    // RemoveRobot takes the robot out of the world, while the dead flag alone marks a robot that
    // still has its slot. Either state must rule out a birth.
    if (std::string(how) == "removed") RemoveRobot(w, n);
    else w.rob[n].dead = -1;

    EXPECT_EQ(SplitRobot(w, n, 50), 0);
    // The two are 400 apart and both ask with 50, so only the state of n stands in the way. It is
    // tried as first and as second parent, and the live partner must not be charged in either
    // role.
    EXPECT_EQ(MateRobots(w, n, partner), 0);
    EXPECT_EQ(MateRobots(w, partner, n), 0);
    EXPECT_FLOAT_EQ(w.rob[partner].nrg, 10000);
    EXPECT_EQ(w.CurSett.BirthsTotal, 0);
  }
  auto world = MakeWorld();
  // Valid slots run from 1 to kMaxRobs. Numbers outside that range have to be turned down before
  // they are used as an index.
  for (int slot : {0, -7, kMaxRobs + 1}) {
    EXPECT_EQ(SplitRobot(*world, slot, 50), 0);
    EXPECT_EQ(MateRobots(*world, slot, 1), 0);
  }
}

TEST(Births, FullTableMakesNoChildAndParentsKeepEverything) {
  auto world = MakeWorld();
  World& w = *world;
  const int n = AddRobot(w, 5000, 5000);
  const int a = AddRobot(w, 8000, 5000);
  const int b = AddRobot(w, 8400, 5000);
  w.rob[a].mem[cell::sexrepro] = 50;
  w.rob[b].mem[cell::sexrepro] = 50;
  // This comes after the three robots are placed, because it leaves no slot for them. The pair a
  // and b is otherwise fit to mate, so the missing slot is what stops the birth, and it does so
  // before even the DNA cost is taken.
  FillTable(w);
  const auto serial = w.LastSerial;

  EXPECT_EQ(SplitRobot(w, n, 50), 0);
  EXPECT_EQ(MateRobots(w, a, b), 0);
  for (int r : {n, a, b}) {
    EXPECT_FLOAT_EQ(w.rob[r].nrg, 10000);
    EXPECT_FLOAT_EQ(w.rob[r].body, 1000);
    EXPECT_EQ(w.rob[r].sons, 0);
  }
  EXPECT_EQ(w.LastSerial, serial);
  EXPECT_EQ(w.CurSett.BirthsTotal, 0);
}

// ---- matings ----

TEST(Mating, BothParentsPayAndOneChildIsBorn) {
  auto world = MakeWorld();
  World& w = *world;
  const int a = AddRobot(w, 5000, 5000, 10000, 1000);
  // At 300 apart the parents are beyond the 240 that a mating needs to exceed, and the child's
  // spot at 5156 is 144 from this robot.
  const int b = AddRobot(w, 5300, 5000, 6000, 600, 3.141f);
  RobotRec& ra = w.rob[a];
  RobotRec& rb = w.rob[b];
  ra.mem[cell::sexrepro] = 50;
  rb.mem[cell::sexrepro] = 50;
  ra.generation = 2;
  rb.generation = 7;
  ra.mutrates[mr::Value] = 100;
  rb.mutrates[mr::Value] = 201;
  ra.Skin[0] = 10;
  rb.Skin[0] = 21;
  // Each parent pays 1.5 energy per DNA unit, which the child does not receive. The share is taken
  // from the energy held before that cost: seven units cost 10.5, half of 10000 is 5000, and the
  // first parent ends at 4989.5.
  const float costA = ra.dnasize * 1.5f;
  const float costB = rb.dnasize * 1.5f;

  const int c = MateRobots(w, a, b);
  ASSERT_GT(c, 0);
  const RobotRec& k = w.rob[c];
  EXPECT_FLOAT_EQ(k.nrg, 8000);
  EXPECT_FLOAT_EQ(k.body, 800);
  EXPECT_FLOAT_EQ(k.mass, 800.0f / 10000 + 1);
  EXPECT_FLOAT_EQ(ra.nrg, 10000 - costA - 5000);
  EXPECT_FLOAT_EQ(rb.nrg, 6000 - costB - 3000);
  EXPECT_FLOAT_EQ(ra.body, 500);
  EXPECT_FLOAT_EQ(rb.body, 300);
  EXPECT_EQ(ra.sons, 1);
  EXPECT_EQ(rb.sons, 1);
  EXPECT_EQ(ra.mem[cell::body], 500);
  EXPECT_EQ(rb.mem[cell::body], 300);
  // 4989.5 rounds half to even and gives 4990, where a plain cast would give 4989.
  EXPECT_EQ(ra.oldnrg, static_cast<int32_t>(std::nearbyint(ra.nrg)));

  // The child takes the first parent's place and identity.
  EXPECT_EQ(k.x, 5156);
  EXPECT_EQ(k.y, 5000);
  EXPECT_FLOAT_EQ(k.aim, 3.14f);
  // Counted from the first parent's 2; the second parent's 7 plays no part.
  EXPECT_EQ(k.generation, 3);
  EXPECT_EQ(k.parentserial, ra.serial);
  EXPECT_EQ(k.serial, w.LastSerial);
  EXPECT_EQ(w.CurSett.BirthsTotal, 1);
  EXPECT_EQ(k.mutrates[mr::Value], 150);  // 150.5, half to even
  EXPECT_EQ(k.Skin[0], 16);               // 15.5, half to even
  EXPECT_EQ(k.mem[cell::setaim], 32000);
  EXPECT_EQ(k.dnasize, DnaLength(k.dna));

  // The same pair queued the other way round makes no second child.
  const float nrgA = ra.nrg, nrgB = rb.nrg;
  // Neither parent pays again, not even the DNA cost.
  EXPECT_EQ(MateRobots(w, b, a), 0);
  EXPECT_EQ(w.RobList.count(), 3);
  EXPECT_EQ(w.CurSett.BirthsTotal, 1);
  EXPECT_FLOAT_EQ(ra.nrg, nrgA);
  EXPECT_FLOAT_EQ(rb.nrg, nrgB);
}

TEST(Mating, ParentsNeverPayMoreThanTheyHold) {
  // Shares that add up to more than 32000 are scaled down together: 30000 and 5000 become 30000 *
  // 32000 / 35000 = 27429 and 4571. A share is also capped by what the DNA cost leaves: 99 percent
  // of 20 is 19.8, but after 10.5 only 9.5 remains, and 9 whole units are paid. Percentages above
  // 99 count as 99.
  const struct {
    const char* what;
    float nrgA, nrgB;
    int16_t pa, pb;
    int32_t payA, payB;  // what each parent gives the child
  } cases[] = {
      {"plain shares", 10000, 6000, 50, 50, 5000, 3000},
      {"limit 32000, equal parents", 30000, 30000, 99, 99, 16000, 16000},
      {"limit 32000, rich and poor", 60000, 10000, 50, 50, 27429, 4571},
      {"share above what is left after the DNA cost", 20, 10000, 99, 50, 9, 5000},
      {"percentages clamped", 10000, 10000, 500, 150, 9900, 9900},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.what);
    auto world = MakeWorld();
    World& w = *world;
    const int a = AddRobot(w, 5000, 5000, t.nrgA, 1000);
    const int b = AddRobot(w, 5300, 5000, t.nrgB, 1000);
    w.rob[a].mem[cell::sexrepro] = t.pa;
    w.rob[b].mem[cell::sexrepro] = t.pb;
    const float costA = w.rob[a].dnasize * 1.5f;
    const float costB = w.rob[b].dnasize * 1.5f;
    const int c = MateRobots(w, a, b);
    ASSERT_GT(c, 0);
    EXPECT_FLOAT_EQ(w.rob[c].nrg, static_cast<float>(t.payA + t.payB));
    EXPECT_FLOAT_EQ(w.rob[a].nrg, t.nrgA - costA - t.payA);
    EXPECT_FLOAT_EQ(w.rob[b].nrg, t.nrgB - costB - t.payB);
    EXPECT_GE(w.rob[a].nrg, 0);
    EXPECT_GE(w.rob[b].nrg, 0);
  }
}

TEST(Mating, BodyIsLimitedTo32000Too) {
  auto world = MakeWorld();
  World& w = *world;
  const int a = AddRobot(w, 5000, 5000, 10000, 30000);
  const int b = AddRobot(w, 5300, 5000, 10000, 10000);
  w.rob[a].mem[cell::sexrepro] = 99;
  w.rob[b].mem[cell::sexrepro] = 99;
  // The shares add up to 39600, so each is multiplied by 32000 / 39600. The parents lose 24000 and
  // 8000, exactly what the child gains.
  const int c = MateRobots(w, a, b);
  ASSERT_GT(c, 0);
  // Shares 29700 and 9900 scaled to a total of 32000.
  EXPECT_FLOAT_EQ(w.rob[c].body, 32000);
  EXPECT_FLOAT_EQ(w.rob[a].body, 30000 - 24000);
  EXPECT_FLOAT_EQ(w.rob[b].body, 10000 - 8000);
}

TEST(Mating, RefusedMatings) {
  const struct {
    const char* what;
    int32_t bx;
    float nrgA;
    int16_t pb;
    bool costPaid;
  } cases[] = {
      {"200 apart", 5200, 10000, 50, false},
      {"240 apart", 5240, 10000, 50, false},
      {"partner's request used up", 5300, 10000, 0, false},
      {"DNA cost takes the last energy", 5300, 10, 50, true},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.what);
    auto world = MakeWorld();
    World& w = *world;
    const int a = AddRobot(w, 5000, 5000, t.nrgA);
    const int b = AddRobot(w, t.bx, 5000);
    w.rob[a].mem[cell::sexrepro] = 50;
    w.rob[b].mem[cell::sexrepro] = t.pb;
    // Seven units cost 10.5, more than the 10 held, so the first parent drops to -0.5 and no child
    // follows. That charge stays although the mating fails; the distance and the partner's request
    // are tested before anything is paid.
    const float cost = t.costPaid ? w.rob[a].dnasize * 1.5f : 0;
    EXPECT_EQ(MateRobots(w, a, b), 0);
    EXPECT_FLOAT_EQ(w.rob[a].nrg, t.nrgA - cost);
    EXPECT_FLOAT_EQ(w.rob[a].body, 1000);
    EXPECT_EQ(w.CurSett.BirthsTotal, 0);
    EXPECT_EQ(w.RobList.count(), 2);
  }
  auto world = MakeWorld();
  // The parents must be more than 240 apart, which is two boxes of 120. At 241 the child's spot at
  // 5156 is only 85 from the partner, so the partner's own box does not block the birth.
  const int a = AddRobot(*world, 5000, 5000);
  const int b = AddRobot(*world, 5241, 5000);
  world->rob[a].mem[cell::sexrepro] = 50;
  world->rob[b].mem[cell::sexrepro] = 50;
  EXPECT_GT(MateRobots(*world, a, b), 0) << "241 apart is far enough";
  // A robot cannot be its own partner.
  EXPECT_EQ(MateRobots(*world, a, a), 0);
}

}  // namespace
