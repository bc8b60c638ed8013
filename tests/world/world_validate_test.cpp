#include "world/world_validate.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/mem_cells.h"
#include "common/robot_table.h"
#include "support/test_support.h"
#include "world/births.h"
#include "world/robot_removal.h"

namespace {

// Five robots in a row, the x-index built over them, and the caches filled the way
// the cycle fills them.
struct FiveRobots {
  std::unique_ptr<World> w = testsupport::MakeWorld();
  int r[5] = {};
  FiveRobots() {
    for (int i = 0; i < 5; ++i) {
      r[i] = testsupport::PlaceRobot(*w, 4000 - 700 * i, 1000 + 300 * i, 1000 + 100 * i, 5000, 0.3f * i);
      w->Index.Trig(r[i], w->rob[r[i]].aim);
      w->Index.TrigF(r[i], w->rob[r[i]].aim);
    }
    w->Index.Rebuild(w->RobList);
  }
};
struct WorldValidate : ::testing::Test, FiveRobots {};

TEST_F(WorldValidate, ASoundWorldPasses) { EXPECT_EQ(Validate(*w), ""); }

// Each corruption names what it broke: the check finds a copy that disagrees.
TEST(WorldValidateCases, EachCopyThatDisagreesIsNamed) {
  struct Case {
    const char* name;
    std::function<void(World&, const int*)> spoil;
    const char* says;
  };
  const Case cases[] = {
      {"a record moved without its packed copy", [](World& w, const int* r) { w.rob[r[1]].x.SetUnsynced(w.rob[r[1]].x + 5); }, "packed copy"},
      {"a packed copy off in y", [](World& w, const int* r) { NeighbourIndexAccess::Pos(w, r[2]).y -= 1; }, "packed copy"},
      {"a rank that is not the robot's own", [](World& w, const int* r) { w.rob[r[0]].xrank = 3; }, "has rank"},
      {"the index out of order",
       [](World& w, const int*) {
         auto& order = NeighbourIndexAccess::Order(w);
         std::swap(order[0], order[1]);
         w.rob[order[0]].xrank = 0;
         w.rob[order[1]].xrank = 1;
       },
       "follows robot"},
      {"a robot twice in the index", [](World& w, const int*) { NeighbourIndexAccess::Order(w)[1] = w.Index.SlotAt(0); }, "twice"},
      {"a live robot missing from the index",
       [](World& w, const int*) {
         NeighbourIndexAccess::Count(w) -= 1;
         NeighbourIndexAccess::Order(w)[w.Index.Count()] = -1;
       },
       "neither in the x-index"},
      {"an entry past the count", [](World& w, const int* r) { NeighbourIndexAccess::Order(w)[7] = static_cast<int16_t>(r[0]); }, "past the count"},
      {"a live robot off the list",
       [](World& w, const int* r) {
         w.RobList.delrobot(r[3]);
       },
       "counts 4 robots"},
      {"a free slot on the list",
       [](World& w, const int* r) {
         w.rob[r[4]].inuse = 0;  // and a live one off it, so that the counts agree
         w.rob[r[4] + 1].inuse = -1;
         w.TopSlot = static_cast<int16_t>(r[4] + 1);
       },
       "is a free slot"},
      {"a live robot above the top slot", [](World& w, const int*) { w.TopSlot -= 1; }, "above the top slot"},
      {"a free slot below the free-slot hint", [](World& w, const int*) { w.FreeHint = 9; }, "below the free-slot hint"},
      {"the x chain out of order",
       [](World& w, const int* r) {
         // Written past the list's own moves, as a stray write would.
         const_cast<node&>(w.RobList.at(r[2])).xpos = 99999;
       },
       "x chain"},
      {"a back link that skips a node",
       [](World& w, const int* r) { const_cast<node&>(w.RobList.at(r[2])).pp = r[0]; },
       "points back"},
      {"a kept cosine of another angle",
       [](World& w, const int* r) { NeighbourIndexAccess::Trig(w, r[1]).cd += 1e-12; },
       "cosine and sine"},
      {"a kept single sine of another angle",
       [](World& w, const int* r) { NeighbourIndexAccess::Trig(w, r[3]).sf = 0.5f; },
       "single cosine"},
      {"a kept mass of another body", [](World& w, const int* r) { w.rob[r[2]].massmemo.mass = 1.5f; }, "kept mass"},
      {"a kept speed cap of another mass",
       [](World& w, const int* r) { w.rob[r[2]].massmemo.maxvel = 1; },
       "speed cap"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FiveRobots f;
    ASSERT_EQ(Validate(*f.w), "");
    c.spoil(*f.w, f.r);
    const std::string why = Validate(*f.w);
    EXPECT_NE(why.find(c.says), std::string::npos) << why;
  }
}

// The index lags the list between two rebuilds by design: a robot born since is
// not in it yet, nor in the packed copy when it was not born of a split, and one
// removed since may still hold its place, even once its slot is taken again.
TEST_F(WorldValidate, TheIndexMayLagTheListUntilItsNextRebuild) {
  w->rob[r[0]].mem[cell::repro] = 50;
  ASSERT_GT(SplitRobot(*w, r[0], 50), 0);
  RemoveRobot(*w, r[2]);
  EXPECT_EQ(Validate(*w), "");
  // A robot placed in the slot freed since, as regrowth places it: the index still
  // holds the slot at its former occupant's rank.
  const int16_t again = FreeRobSlot(*w);
  ASSERT_EQ(again, r[2]);
  w->rob[again].inuse = -1;
  w->Index.Move(again, 9000, 200);
  w->RobList.addrobot(again, 9000);
  EXPECT_EQ(Validate(*w), "");
  w->Index.Rebuild(w->RobList);
  EXPECT_EQ(Validate(*w), "");
}

// While the movement loop has the rows open they must follow every move.
TEST_F(WorldValidate, OpenRowsFollowThePackedCopy) {
  w->Index.OpenRows();
  EXPECT_EQ(Validate(*w), "");
  w->Index.Move(r[1], w->rob[r[1]].x + 3, w->rob[r[1]].y);
  EXPECT_EQ(Validate(*w), "");
  NeighbourIndexAccess::Rows(*w).x[w->rob[r[1]].xrank] -= 3;
  EXPECT_NE(Validate(*w).find("row"), std::string::npos);
  w->Index.CloseRows();
  EXPECT_EQ(Validate(*w), "");
}

}  // namespace
