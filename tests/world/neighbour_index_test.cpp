/*
 * Checks the index that lists the robots' slots in order of x and gives each robot its rank in
 * that list. Robots are added to the list first and enter the index only at Rebuild, which the
 * tests compare with a plain stable sort of the main chain. Where a test needs an order or count
 * that a rebuild would not leave, it writes the arrays through NeighbourIndexAccess and calls
 * Rank, InsertionSort or IsSorted directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "common/rng.h"
#include "common/robot_table.h"
#include "support/test_support.h"
#include "world/robot_removal.h"

namespace {

// Returns 0 when no slot is free, which works as a failure value because robots are numbered from
// 1. The new robot is in the list but not in the index until the next rebuild.
int AddRobot(World& w, int32_t x) {
  const int n = FreeRobSlot(w);
  if (n == 0) return 0;
  w.rob[n].inuse = -1;
  w.Index.Move(n, x, 0);
  w.RobList.addrobot(static_cast<int16_t>(n), x);
  return n;
}

std::vector<int> Index(const World& w) {
  std::vector<int> v;
  for (int i = 0; i < w.Index.Count(); ++i) v.push_back(w.Index.SlotAt(i));
  return v;
}

// What the index must hold: the main chain, stably sorted by x.
std::vector<int> Expected(const World& w) {
  // The chain is walked by nodes, and robn gives the slot each node stands for. The stable sort
  // settles ties by place in the chain, not by slot number.
  std::vector<int> v;
  for (int32_t n = w.RobList.firstrob(); n != list::last; n = w.RobList.nextnode(n)) v.push_back(w.RobList.robn(n));
  std::stable_sort(v.begin(), v.end(), [&](int a, int b) { return w.rob[a].x < w.rob[b].x; });
  return v;
}

// Besides the order, this checks that order and ranks are each other's inverse and that the
// entries past the count are -1. A failed ASSERT leaves only this helper; the calling test runs
// on.
void ExpectIndexWhole(const World& w) {
  EXPECT_EQ(Index(w), Expected(w));
  EXPECT_TRUE(w.Index.IsSorted());
  for (int i = w.Index.Count(); i < kRobSlots; ++i) ASSERT_EQ(w.Index.SlotAt(i), -1) << i;
  for (int i = 0; i < w.Index.Count(); ++i) {
    ASSERT_EQ(w.rob[w.Index.SlotAt(i)].xrank, i);
    ASSERT_TRUE(w.Index.InIndex(w.Index.SlotAt(i)));
  }
}

}  // namespace

TEST(XIndex, ThreeRobotsSortAndKnowTheirRanks) {
  auto w = testsupport::MakeWorld();
  for (int i = 1; i <= 3; ++i) {
    w->rob[i].inuse = -1;
    w->Index.Move(i, i * 10, 0);
  }
  NeighbourIndexAccess::Order(*w)[0] = 3;
  NeighbourIndexAccess::Order(*w)[1] = 1;
  NeighbourIndexAccess::Order(*w)[2] = 2;
  NeighbourIndexAccess::Count(*w) = 3;
  EXPECT_FALSE(w->Index.IsSorted());
  // Rank is given the order 3, 1, 2 with x at 30, 10, 20. It has to sort before it numbers, or
  // robot 3 would keep rank 0.
  w->Index.Rank();
  EXPECT_EQ(Index(*w), (std::vector<int>{1, 2, 3}));
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(w->rob[i].xrank, i - 1);
}

TEST(XIndex, EveryRobotIsIndexedUpToAFullTable) {
  // Covers the empty index, a single robot and a table with no slot left. The ASSERT makes sure
  // that all the robots asked for really were placed.
  for (const int count : {0, 1, 2500, kMaxRobs}) {
    auto w = testsupport::MakeWorld();
    Rng rng(count + 1);
    for (int i = 0; i < count; ++i) ASSERT_NE(AddRobot(*w, Random(rng, 0, 15000)), 0);
    w->Index.Rebuild(w->RobList);
    EXPECT_EQ(w->Index.Count(), count);
    ExpectIndexWhole(*w);
  }
}

TEST(XIndex, EqualPositionsKeepTheOrderOfTheMainChain) {
  auto w = testsupport::MakeWorld();
  const int a = AddRobot(*w, 500);
  const int b = AddRobot(*w, 100);
  const int c = AddRobot(*w, 500);
  const int d = AddRobot(*w, 500);
  w->Index.Rebuild(w->RobList);
  EXPECT_EQ(Index(*w), (std::vector<int>{b, a, c, d}));
  // Whatever order the index was left in, a rebuild gives the chain's order again.
  NeighbourIndexAccess::Order(*w)[1] = d;
  // The index now reads b, d, c, a. A stable sort of that order would keep d before a, since both
  // are at 500, so the rebuild must start from the chain and not from its own last result.
  NeighbourIndexAccess::Order(*w)[3] = a;
  w->Index.Rebuild(w->RobList);
  EXPECT_EQ(Index(*w), (std::vector<int>{b, a, c, d}));
}

TEST(XIndex, RebuildsFollowMovesBirthsAndRemovals) {
  auto w = testsupport::MakeWorld();
  Rng rng(99);
  for (int i = 0; i < 800; ++i) AddRobot(*w, Random(rng, 0, 4000));
  w->Index.Rebuild(w->RobList);
  for (int cycle = 0; cycle < 40; ++cycle) {
    for (int32_t n = w->RobList.firstrob(); n != list::last; n = w->RobList.nextnode(n)) {
      const int s = w->RobList.robn(n);
      // Small steps, and now and then a jump across the field; coarse positions give many ties.
      const int32_t step = Random(rng, 1, 50) == 1 ? Random(rng, -3000, 3000) : Random(rng, -3, 3);
      w->Index.Move(s, w->rob[s].x + step, 0);
    }
    // Slots are drawn at random, so the same one may come up twice and a cycle can remove fewer
    // than ten robots.
    for (int k = 0; k < 10; ++k) RemoveRobot(*w, Random(rng, 1, w->TopSlot));
    for (int k = 0; k < 10; ++k) AddRobot(*w, Random(rng, 0, 4000));
    w->Index.Rebuild(w->RobList);
    ExpectIndexWhole(*w);
  }
}

TEST(XIndex, ARobotBornSinceTheRebuildIsNotInIt) {
  auto w = testsupport::MakeWorld();
  for (int i = 0; i < 5; ++i) AddRobot(*w, 100 * i);
  w->Index.Rebuild(w->RobList);
  const int born = AddRobot(*w, 50);
  EXPECT_FALSE(w->Index.InIndex(born));
  w->Index.Rebuild(w->RobList);
  EXPECT_TRUE(w->Index.InIndex(born));
  // x = 50 falls between the robots at 0 and 100, hence rank 1.
  EXPECT_EQ(w->rob[born].xrank, 1);
}

TEST(XIndex, FarFromSortedStillSortsStably) {
  auto w = testsupport::MakeWorld();
  // A full table in descending x, in pairs of equal x: the worst case for an insertion sort.
  for (int i = 1; i <= kMaxRobs; ++i) {
    w->rob[i].inuse = -1;
    // Halving a whole number gives neighbouring slots the same x: the last two slots both get 0.
    // Slots are entered in rising order, so within a pair the lower slot must still come first
    // after the sort, which the ASSERT_LT below relies on.
    w->Index.Move(i, (kMaxRobs - i) / 2, 0);
    NeighbourIndexAccess::Order(*w)[i - 1] = static_cast<int16_t>(i);
  }
  NeighbourIndexAccess::Count(*w) = kMaxRobs;
  w->Index.InsertionSort();
  ASSERT_TRUE(w->Index.IsSorted());
  for (int i = 0; i + 1 < kMaxRobs; ++i) {
    const int a = w->Index.SlotAt(i), b = w->Index.SlotAt(i + 1);
    if (w->rob[a].x == w->rob[b].x) {
      ASSERT_LT(a, b) << "equal x must keep their order";
    }
  }
}

TEST(XIndex, SortednessTest) {
  auto w = testsupport::MakeWorld();
  EXPECT_TRUE(w->Index.IsSorted());  // empty
  // Slots 1 to 3 share x = 100 and slot 4 lies at 50, so {1, 4} runs from 100 down to 50 and is
  // unsorted, while {4, 1, 2} is in order.
  for (int i = 1; i <= 4; ++i) w->Index.Move(i, i == 4 ? 50 : 100, 0);
  struct Case {
    std::vector<int16_t> entries;
    bool sorted;
  };
  const Case cases[] = {
      {{1}, true},
      {{1, 2, 3}, true},      // equal x are allowed
      {{1, 1}, false},        // a slot twice is not
      {{1, 4}, false},
      {{4, 1, 2}, true},
  };
  for (const auto& c : cases) {
    // Clears the entries of the case before, which may have been longer.
    NeighbourIndexAccess::Order(*w).fill(-1);
    std::copy(c.entries.begin(), c.entries.end(), NeighbourIndexAccess::Order(*w).begin());
    NeighbourIndexAccess::Count(*w) = static_cast<int16_t>(c.entries.size());
    EXPECT_EQ(w->Index.IsSorted(), c.sorted) << c.entries.size();
  }
}

TEST(XIndex, AStaleCountNeverLeadsOutsideTheTable) {
  auto w = testsupport::MakeWorld();
  // A start counts robots as it places them before the index is rebuilt.
  const int a = AddRobot(*w, 300);
  const int b = AddRobot(*w, 100);
  // The entries are -1, which is no valid slot. The three calls below must skip them and not use
  // them to look up a robot.
  NeighbourIndexAccess::Count(*w) = 2;  // entries still -1
  EXPECT_TRUE(w->Index.IsSorted());
  w->Index.Rank();
  w->Index.InsertionSort();
  // The count now claims far more robots than were placed, so a loop that trusted it would run on
  // through empty entries.
  NeighbourIndexAccess::Count(*w) = 9999;
  EXPECT_TRUE(w->Index.IsSorted());
  EXPECT_FALSE(w->Index.InIndex(a));
  w->Index.Rebuild(w->RobList);
  EXPECT_EQ(Index(*w), (std::vector<int>{b, a}));
  // Slot 0 holds no robot, -3 lies before the table and kRobSlots is one past its last slot.
  // InIndex has to turn these down before it reads a rank.
  EXPECT_FALSE(w->Index.InIndex(0));
  EXPECT_FALSE(w->Index.InIndex(-3));
  EXPECT_FALSE(w->Index.InIndex(kRobSlots));
}
