/*
 * Checks how a world's robot table hands out, stamps, reuses and bounds its slots. FreeRobSlot
 * picks the slot, raises TopSlot when there is no hole, takes the next serial and places the
 * sentinels; the caller then has to set inuse, or the slot still counts as free. RemoveRobot gives
 * a slot back, so the tests alternate the two and read the records in between. Each test builds
 * its own world, so slot numbers start again at 1.
 */
#include <gtest/gtest.h>

#include "common/robot_table.h"
#include "support/test_support.h"
#include "world/robot_removal.h"

namespace {

// A live robot as every creator makes one: a slot from FreeRobSlot, in use, listed.
int AddRobot(World& w, int32_t x = 1000, int32_t y = 1000) {
  const int n = FreeRobSlot(w);
  // A full table gives 0. Slot 0 holds the lower sentinel, so nothing may be written there.
  if (n == 0) return 0;
  w.rob[n].inuse = -1;
  w.Index.Move(n, x, y);
  w.RobList.addrobot(static_cast<int16_t>(n), x);
  return n;
}

}  // namespace

TEST(FreeRobSlot, HandsOutTheLowestFreeSlotAndGrowsTopSlotOnlyWithoutAHole) {
  auto w = testsupport::MakeWorld();
  EXPECT_EQ(AddRobot(*w), 1);
  EXPECT_EQ(AddRobot(*w), 2);
  EXPECT_EQ(AddRobot(*w), 3);
  EXPECT_EQ(w->TopSlot, 3);

  RemoveRobot(*w, 2);
  EXPECT_EQ(FreeRobSlot(*w), 2);
  EXPECT_EQ(w->TopSlot, 3);
  // The bare FreeRobSlot call above did not go through AddRobot. Setting inuse by hand closes the
  // hole, so the next search finds 1 to 3 taken.
  w->rob[2].inuse = -1;
  EXPECT_EQ(FreeRobSlot(*w), 4);  // no hole: TopSlot + 1
  EXPECT_EQ(w->TopSlot, 4);
}

TEST(FreeRobSlot, SetsBothSentinels) {
  auto w = testsupport::MakeWorld();
  for (int i = 0; i < 5; ++i) {
    AddRobot(*w);
    // The upper sentinel has to move with TopSlot: it sits in slot 2 after the first robot and in
    // slot 6 after the fifth.
    EXPECT_EQ(w->rob[0].x, -4000);
    EXPECT_EQ(w->rob[w->TopSlot + 1].x, 2 * w->CurSett.FieldW);
  }
}

TEST(FreeRobSlot, StampsEachSlotWithTheNextSerial) {
  auto w = testsupport::MakeWorld();
  w->LastSerial = 40;
  const int a = AddRobot(*w);
  const int b = AddRobot(*w);
  EXPECT_EQ(w->rob[a].serial, 41);
  EXPECT_EQ(w->rob[b].serial, 42);
  RemoveRobot(*w, a);
  const int c = AddRobot(*w);
  EXPECT_EQ(c, a);
  EXPECT_EQ(w->rob[c].serial, 43);  // a reused slot gets a new number
  EXPECT_EQ(w->LastSerial, 43);
}

TEST(FreeRobSlot, AFullTableGivesZeroAndTouchesNoLiveSlot) {
  auto w = testsupport::MakeWorld();
  // Each robot's x equals its slot number, so a write to the last record by the refused call would
  // show below.
  for (int i = 1; i <= kMaxRobs; ++i) ASSERT_EQ(AddRobot(*w, i), i);
  EXPECT_EQ(w->TopSlot, kMaxRobs);
  const int32_t serials = w->LastSerial;

  EXPECT_EQ(FreeRobSlot(*w), 0);
  EXPECT_EQ(w->LastSerial, serials);
  EXPECT_EQ(w->rob[kMaxRobs].serial, kMaxRobs);
  EXPECT_EQ(w->rob[kMaxRobs].x, kMaxRobs);

  // The last slot freed is the one handed out again.
  RemoveRobot(*w, kMaxRobs);
  EXPECT_EQ(FreeRobSlot(*w), kMaxRobs);
  RemoveRobot(*w, 17);
  // Nothing marked kMaxRobs in use again, yet 17 comes next: the lower slot wins.
  EXPECT_EQ(FreeRobSlot(*w), 17);
}

TEST(FreeRobSlot, AReusedSlotKeepsNothingOfItsPreviousOccupant) {
  auto w = testsupport::MakeWorld();
  const int n = AddRobot(*w);
  RobotRec& r = w->rob[n];
  r.defs[1] = {"food", 50};
  r.defcount = 2;
  r.dna.assign(300, DnaUnit{dk::number, 7});
  r.shell = 80;
  r.slime = 5;
  r.venom = 30;
  r.poison = 40;
  r.paralyzed = -1;
  r.paraleft = 12;
  r.poisoned = -1;
  r.poisleft = 9;
  r.ties[1].partner = 3;
  r.ties[1].restlen = 200;
  r.tiecount = 1;
  r.multibot = -1;
  r.console = &r;
  r.killcount = 4;
  r.mutcount = 6;
  r.highlighted = -1;
  r.virustimer = 20;
  r.mutlog = "old round";

  RemoveRobot(*w, n);
  // If another slot came back, the checks below would pass on a record that was never filled.
  ASSERT_EQ(FreeRobSlot(*w), n);
  const RobotRec& s = w->rob[n];
  EXPECT_TRUE(s.defs[1].name.empty());
  EXPECT_EQ(s.defcount, 0);
  EXPECT_TRUE(s.dna.empty());
  EXPECT_EQ(s.shell, 0);
  EXPECT_EQ(s.slime, 0);
  EXPECT_EQ(s.venom, 0);
  EXPECT_EQ(s.poison, 0);
  EXPECT_EQ(s.paralyzed, 0);
  EXPECT_EQ(s.paraleft, 0);
  EXPECT_EQ(s.poisoned, 0);
  EXPECT_EQ(s.poisleft, 0);
  EXPECT_EQ(s.ties[1].partner, 0);
  EXPECT_EQ(s.ties[1].restlen, 0);
  EXPECT_EQ(s.tiecount, 0);
  EXPECT_EQ(s.multibot, 0);
  EXPECT_EQ(s.console, nullptr);
  EXPECT_EQ(s.killcount, 0);
  EXPECT_EQ(s.mutcount, 0);
  EXPECT_EQ(s.highlighted, 0);
  EXPECT_EQ(s.virustimer, 0);
  EXPECT_TRUE(s.mutlog.empty());
  EXPECT_EQ(s.serial, w->LastSerial);
}

TEST(RobotTable, GetRobXAndY) {
  auto w = testsupport::MakeWorld();
  const int n = AddRobot(*w, 1234, -56);
  EXPECT_EQ(GetRobX(*w, n), 1234);
  EXPECT_EQ(GetRobY(*w, n), -56);
}

// The one slot check: 1..kMaxRobs names a slot of every table (its last record is
// kMaxRobs), anything else none; a live robot is one in such a slot and in use.
TEST(RobotTable, SlotCheckCoversExactlyTheTable) {
  auto w = testsupport::MakeWorld();
  ASSERT_EQ(static_cast<int>(w->rob.size()), kMaxRobs + 1);
  const int n = AddRobot(*w);
  // n + 1 holds the upper sentinel: a valid slot, but no live robot. The extreme values require
  // the range check to come before the table is read.
  const struct {
    int slot;
    bool slotOk, live;
  } cases[] = {{INT32_MIN, false, false}, {-1, false, false},      {0, false, false},
               {n, true, true},           {n + 1, true, false},     {kMaxRobs, true, false},
               {kMaxRobs + 1, false, false}, {INT32_MAX, false, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(IsRobotSlot(c.slot), c.slotOk) << c.slot;
    EXPECT_EQ(IsLiveRobot(*w, c.slot), c.live) << c.slot;
  }
}
