// Scores of living descendants and the fittest animal.
#include <gtest/gtest.h>

#include "control/lineage.h"
#include "support/test_support.h"

namespace {

struct Lineage : ::testing::Test {
  std::unique_ptr<World> w = testsupport::MakeWorld();
  // Robots in slots 1.., each {serial, parent serial, vegetable}.
  void Robots(std::initializer_list<std::tuple<int, int, bool>> list) {
    int n = 0;
    for (const auto& [serial, parent, veg] : list) {
      RobotRec& r = w->rob[++n];
      r.inuse = -1;
      r.serial = serial;
      r.parentserial = parent;
      r.isveg = veg ? -1 : 0;
    }
    w->TopSlot = static_cast<int16_t>(n);
  }
};

}  // namespace

TEST_F(Lineage, ScoreCountsLivingDescendantsToTheDepth) {
  // 1 has children 2 and 3; 3 has children 4, 5 and 6.
  Robots({{1, 0, false}, {2, 1, false}, {3, 1, false}, {4, 3, false}, {5, 3, false}, {6, 3, false}});
  int16_t tipo = 0, two = 2, one = 1;
  EXPECT_EQ(score(*w, 1, 1, two, tipo), 5);
  EXPECT_EQ(score(*w, 1, 1, one, tipo), 2);
  EXPECT_EQ(Parent(*w, 4), 3);
  w->rob[3].inuse = 0;  // a dead parent breaks the link
  EXPECT_EQ(Parent(*w, 4), 0);
  EXPECT_EQ(score(*w, 1, 1, two, tipo), 1);
  tipo = 1;
  score(*w, 1, 1, two, tipo);
  EXPECT_EQ(w->rob[2].highlighted, -1);
  EXPECT_EQ(w->rob[4].highlighted, 0);
}

TEST_F(Lineage, FittestAnimal) {
  Robots({{1, 0, true}, {2, 1, true}});
  EXPECT_EQ(fittest(*w), 0);  // vegetables only
  Robots({{1, 0, false}, {2, 0, false}, {3, 1, false}, {4, 2, false}, {5, 0, true}, {6, 5, true}, {7, 5, true}});
  EXPECT_EQ(fittest(*w), 2);  // equal scores: the higher slot
  Robots({{1, 0, false}, {2, 0, false}, {3, 1, false}, {4, 3, false}, {5, 2, false}});
  EXPECT_EQ(fittest(*w), 1);
  Robots({{1, 0, false}, {2, 0, false}});
  EXPECT_EQ(fittest(*w), 2);  // nobody has children: the last animal
}
