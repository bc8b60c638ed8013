/*
 * Checks what removing a robot does to its slot, to the robot list and to the database recorder.
 * Each test builds a fresh world and fills slots through AddRobot, then calls RemoveRobot and
 * reads the slot's record directly. Tests that care about database rows install a RowLog as the
 * world's host, which collects the slot numbers reported and checks, from inside the callback,
 * that the robot is still intact at that moment.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/robot_table.h"
#include "support/test_support.h"
#include "world/robot_removal.h"

namespace {

// Marks the slot in use, places it through the index, since a record's x cannot be assigned
// directly, and lists it at the same x so that index and list agree.
int AddRobot(World& w, int32_t x = 1000) {
  const int n = FreeRobSlot(w);
  w.rob[n].inuse = -1;
  w.Index.Move(n, x, 0);
  w.RobList.addrobot(static_cast<int16_t>(n), x);
  return n;
}

// Records the slots whose database row was asked for, and that the record was whole then.
struct RowLog : RunEvents {
  std::vector<int> rows;
  World* world = nullptr;
  void Install(World& w) {
    w.host = Host::Of(*this);
    world = &w;
  }
  // Runs in the middle of a removal, so it fails if the slot is cleared or unlisted before the row
  // is written. Tests that expect a row must put 77 in mem[7] first.
  void RobotRemoved(int n) override {
    EXPECT_NE(world->rob[n].inuse, 0);
    EXPECT_NE(world->RobList.searchrob(static_cast<int16_t>(n)), list::last);
    EXPECT_EQ(world->rob[n].mem[7], 77);
    rows.push_back(n);
  }
};

}  // namespace

TEST(RemoveRobot, GivesTheSlotBack) {
  auto w = testsupport::MakeWorld();
  const int a = AddRobot(*w);
  const int n = AddRobot(*w);
  const int c = AddRobot(*w);
  RobotRec& r = w->rob[n];
  r.wall = -1;
  r.fixed = -1;
  r.isveg = -1;
  r.sender = "someone";
  r.sons = 3;
  r.age = 900;
  r.mem.fill(5);
  r.dna.assign(40, DnaUnit{dk::command, cmd::add});
  r.nrg = 123;
  r.body = 456;
  r.dead = -1;
  r.specfile = "alga.txt";

  EXPECT_EQ(RemoveRobot(*w, n), n);
  EXPECT_EQ(r.inuse, 0);
  EXPECT_EQ(r.wall, 0);
  EXPECT_EQ(r.fixed, 0);
  EXPECT_EQ(r.isveg, 0);
  EXPECT_TRUE(r.sender.empty());
  EXPECT_EQ(r.sons, 0);
  EXPECT_EQ(r.age, 0);
  EXPECT_EQ(w->RobList.searchrob(static_cast<int16_t>(n)), list::last);
  EXPECT_EQ(w->RobList.count(), 2);
  EXPECT_EQ(w->RobList.robn(w->RobList.firstrob()), a);
  EXPECT_EQ(w->RobList.robn(w->RobList.nextnode(w->RobList.firstrob())), c);
  for (int16_t v : r.mem.ByNumber()) ASSERT_EQ(v, 0);
  // The 40 units are not just dropped: the array is reset to 101 default units.
  ASSERT_EQ(r.dna.size(), 101u);
  for (const auto& u : r.dna) ASSERT_EQ(u, DnaUnit{});
  // The rest stays until a creator takes the slot.
  EXPECT_EQ(r.nrg, 123);
  EXPECT_EQ(r.body, 456);
  EXPECT_EQ(r.dead, -1);
  EXPECT_EQ(r.specfile, "alga.txt");
}

TEST(RemoveRobot, MinusOneMeansTheSelectedRobot) {
  auto w = testsupport::MakeWorld();
  for (int i = 0; i < 8; ++i) AddRobot(*w);
  // Eight robots in a fresh world fill slots 1 to 8, so 7 is live.
  w->FocusRob = 7;
  EXPECT_EQ(RemoveRobot(*w, -1), 7);
  EXPECT_EQ(w->rob[7].inuse, 0);
  EXPECT_NE(w->rob[6].inuse, 0);

  w->FocusRob = 0;  // nothing selected: nothing removed
  EXPECT_EQ(RemoveRobot(*w, -1), 0);
  EXPECT_EQ(w->RobList.count(), 7);
}

TEST(RemoveRobot, DatabaseRowsFollowRecOnAndRecSkipVegs) {
  // A row needs RecOn set, and is still held back when RecSkipVegs and isveg are both set.
  struct Case {
    int16_t recOn, skipVegs, isveg;
    bool row;
  };
  const Case cases[] = {
      {-1, -1, -1, false},  // a vegetable left out
      {-1, -1, 0, true},    // an animal recorded
      {-1, 0, -1, true},
      {-1, 0, 0, true},
      {0, 0, 0, false},     // recording off
      {0, -1, -1, false},
  };
  for (const auto& c : cases) {
    auto w = testsupport::MakeWorld();
    RowLog log;
    log.Install(*w);
    w->CurSett.RecOn = c.recOn;
    w->CurSett.RecSkipVegs = c.skipVegs;
    const int n = AddRobot(*w);
    w->rob[n].isveg = c.isveg;
    w->rob[n].mem[7] = 77;
    RemoveRobot(*w, n);
    EXPECT_EQ(log.rows, c.row ? std::vector<int>{n} : std::vector<int>{})
        << c.recOn << " " << c.skipVegs << " " << c.isveg;
  }
}

TEST(RemoveRobot, ASlotThatIsNotLiveIsLeftAlone) {
  auto w = testsupport::MakeWorld();
  RowLog log;
  log.Install(*w);
  w->CurSett.RecOn = -1;
  const int n = AddRobot(*w);
  const int other = AddRobot(*w);
  w->rob[n].mem[7] = 77;
  RemoveRobot(*w, n);
  // A removal that ran in full would zero this cell, so the 9 surviving shows the second call
  // stopped early.
  w->rob[n].mem[3] = 9;  // whatever the freed slot holds now
  RemoveRobot(*w, n);    // a second removal writes no second row
  EXPECT_EQ(log.rows, std::vector<int>{n});
  EXPECT_EQ(w->rob[n].mem[3], 9);
  EXPECT_EQ(w->RobList.count(), 1);

  for (int bad : {0, -2, kMaxRobs + 1, 30000}) EXPECT_EQ(RemoveRobot(*w, bad), 0);
  EXPECT_NE(w->rob[other].inuse, 0);

  // Without an installed recorder removal still works.
  w->host = Host{};
  RemoveRobot(*w, other);
  EXPECT_EQ(w->RobList.count(), 0);
}
