// The population cap: how many robots go and which ones, for each cull method.
#include <gtest/gtest.h>

#include <set>

#include "common/rng.h"
#include "control/population_cap.h"
#include "support/test_support.h"

namespace {

// Fills a world's robot slots by hand, sets a cap and a cull method, runs popcontrol and compares
// the slots still in use with an expected set. Robots keeps the records, RobList, ObjCount and
// TopSlot in step, while Live reads the records alone, up to TopSlot. Robots adds to the list and
// to ObjCount without clearing them, so a test that fills the world once per case makes a new one
// first.
struct PopulationCap : ::testing::Test {
  std::unique_ptr<World> w = testsupport::MakeWorld();
  // Live robots in slots 1.. with the given ages; 0 marks a free slot.
  void Robots(std::initializer_list<int> ages) {
    int n = 0;
    for (int age : ages) {
      RobotRec& r = w->rob[++n];
      // The slot number has already moved on, so a 0 leaves a gap: {5, 9, 0, 9} puts the last
      // robot in slot 4.
      if (age == 0) continue;
      r.inuse = -1;
      r.age = age;
      r.serial = n;
      w->RobList.addrobot(static_cast<int16_t>(n), 0);
      ++w->ObjCount;
    }
    w->TopSlot = static_cast<int16_t>(n);
    w->NoDeathBurst = 1;
  }
  std::set<int> Live() const {
    std::set<int> s;
    for (int i = 1; i <= w->TopSlot; ++i)
      if (w->rob[i].inuse != 0) s.insert(i);
    return s;
  }
};

}  // namespace

TEST_F(PopulationCap, OldestGoFirstTiesToTheLowestSlot) {
  struct Case {
    int cap;
    std::set<int> survivors;
  };
  // Ages by slot: 5 9 0(free) 9 2 7 1
  for (const Case& c : {Case{6, {1, 2, 4, 5, 6, 7}}, Case{4, {1, 5, 6, 7}}, Case{3, {1, 5, 7}},
                        Case{0, {}}}) {
    w = testsupport::MakeWorld();
    Robots({5, 9, 0, 9, 2, 7, 1});
    w->CurSett.VegPopCap = static_cast<int16_t>(c.cap);
    w->CurSett.CullMethod = 2;
    // Six are live, so cap 4 removes two, slots 2 and 4 of age 9, and cap 3 also takes slot 6 of
    // age 7.
    popcontrol(*w);
    EXPECT_EQ(Live(), c.survivors) << "cap " << c.cap;
    EXPECT_EQ(w->RobList.count(), static_cast<int>(c.survivors.size()));
  }
}

TEST_F(PopulationCap, ThirtyOldestOfOneHundredThirty) {
  std::vector<int> ages;
  for (int i = 1; i <= 130; ++i) ages.push_back(1 + (i * 37) % 50);  // many ties
  w = testsupport::MakeWorld();
  int n = 0;
  for (int age : ages) {
    RobotRec& r = w->rob[++n];
    r.inuse = -1;
    r.age = age;
    w->RobList.addrobot(static_cast<int16_t>(n), 0);
  }
  w->TopSlot = 130;
  w->ObjCount = 130;
  w->NoDeathBurst = 1;
  w->CurSett.VegPopCap = 100;
  w->CurSett.CullMethod = 2;
  // Expected: repeatedly the oldest remaining, lowest slot on ties.
  std::vector<int> left(ages);
  std::set<int> gone;
  // Ages 50 down to 40 cover 28 slots. Three slots have age 39: the last two removals take 24 and
  // 74 and leave 124, so the tie rule decides the result.
  for (int k = 0; k < 30; ++k) {
    int best = -1;
    for (int i = 0; i < 130; ++i)
      if (!gone.count(i + 1) && (best < 0 || left[i] > left[best])) best = i;
    gone.insert(best + 1);
  }
  popcontrol(*w);
  for (int i = 1; i <= 130; ++i) EXPECT_EQ(w->rob[i].inuse == 0, gone.count(i) == 1) << "slot " << i;
}

TEST_F(PopulationCap, RandomVictimsFollowTheDraws) {
  Robots({3, 0, 4, 5, 0, 6, 7, 8});
  w->CurSett.VegPopCap = 3;
  w->CurSett.CullMethod = 1;
  // Replaying the draws: redraw until a live slot comes up.
  Rng rng = w->rng;
  std::set<int> live = Live();
  for (int k = 0; k < 3; ++k) {
    int i;
    // The range runs to TopSlot, and a hit on free slot 2 or 5 uses up a draw too.
    do i = Random(rng, 1, 8);
    while (!live.count(i));
    live.erase(i);
  }
  popcontrol(*w);
  EXPECT_EQ(Live(), live);
}

TEST_F(PopulationCap, NothingRemovedAtOrBelowTheCapOrWithoutAMethod) {
  struct Case {
    int method, cap;
  };
  // Six robots do not exceed caps 6 and 10; methods 0 and 3 remove nobody even at cap 1.
  for (const Case& c : {Case{1, 6}, Case{2, 6}, Case{2, 10}, Case{0, 1}, Case{3, 1}}) {
    w = testsupport::MakeWorld();
    Robots({1, 2, 3, 4, 5, 6});
    w->CurSett.VegPopCap = static_cast<int16_t>(c.cap);
    w->CurSett.CullMethod = static_cast<int16_t>(c.method);
    popcontrol(*w);
    EXPECT_EQ(Live().size(), 6u) << "method " << c.method << " cap " << c.cap;
  }
}

TEST_F(PopulationCap, StopsWhenNobodyIsLeft) {
  // ObjCount counted more robots than are live now.
  Robots({1, 2});
  w->ObjCount = 10;
  w->CurSett.VegPopCap = 0;
  for (int16_t method : {1, 2}) {
    w->CurSett.CullMethod = method;
    // Method 1 empties the world, so method 2 starts with nobody to pick.
    popcontrol(*w);
    EXPECT_TRUE(Live().empty());
  }
  EXPECT_EQ(PickRandomRob(*w), 0);
  EXPECT_EQ(PickOldestRob(*w), 0);
}
