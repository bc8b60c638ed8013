// Scores of living descendants, the fittest animal, descendant counts and the
// family tree.
#include <gtest/gtest.h>

#include "control/lineage.h"
#include "support/test_support.h"

namespace {

struct Lineage : ::testing::Test {
  std::unique_ptr<World> w = testsupport::MakeWorld();
  void Remove(int slot) {
    w->rob[slot].inuse = 0;
    w->RobList.delrobot(w->RobList.searchrob(static_cast<int16_t>(slot)));
  }
  // Robots in slots 1.., each {serial, parent serial, vegetable}.
  void Robots(std::initializer_list<std::tuple<int, int, bool>> list) {
    int n = 0;
    for (const auto& [serial, parent, veg] : list) {
      RobotRec& r = w->rob[++n];
      r.inuse = -1;
      r.serial = serial;
      r.parentserial = parent;
      r.isveg = veg ? -1 : 0;
      w->Index.Move(n, 1000 * n, 500);
      w->RobList.addrobot(static_cast<int16_t>(n), r.x);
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

TEST_F(Lineage, DiscendentiCountsSonsAndGrandsonsAmongTheLiving) {
  // 1 -> {2, 3}; 3 -> {4, 5}; 5 -> 6; 7 stands alone.
  Robots({{10, 0, false}, {20, 10, false}, {30, 10, false}, {40, 30, false}, {50, 30, false}, {60, 50, false},
          {70, 0, false}});
  struct Case {
    int16_t slot, expected;
  };
  for (const Case c : {Case{1, 5}, Case{3, 3}, Case{5, 1}, Case{2, 0}, Case{7, 0}}) {
    int16_t disce = 0;
    EXPECT_EQ(discendenti(*w, c.slot, disce), c.expected) << "slot " << c.slot;
    EXPECT_EQ(disce, c.expected);
  }
  int16_t full = 1000;
  EXPECT_EQ(discendenti(*w, 1, full), 0);  // the visit limit is already spent

  Remove(3);  // 4 and 5 lose their link to 1; 6 still descends from 5
  int16_t disce = 0;
  EXPECT_EQ(discendenti(*w, 1, disce), 1);
  disce = 0;
  EXPECT_EQ(discendenti(*w, 5, disce), 1);
}

TEST_F(Lineage, LoopingLinksEnd) {
  // 1 is its own parent; 2 and 3 are each other's parent (damaged serials).
  Robots({{10, 10, false}, {20, 30, false}, {30, 20, false}});
  int16_t disce = 0;
  EXPECT_EQ(discendenti(*w, 1, disce), 1000);  // every visit up to the limit adds one
  int16_t deep = 1000, tipo = 0;
  EXPECT_GT(score(*w, 2, 1, deep, tipo), 0);
  EXPECT_FALSE(DrawFamilyTree(*w, 2).empty());
  EXPECT_EQ(Parent(*w, 1), 1);
  DrawFamilyTree(*w, 1);
}

TEST_F(Lineage, FamilyTreeStartsAtTheOldestLivingAncestor) {
  // 1 -> 2 -> 3, and 1 -> 4 whose serial is below its parent's.
  Robots({{10, 0, false}, {20, 10, false}, {30, 20, false}, {5, 10, false}});
  const std::vector<FamilyLine> lines = DrawFamilyTree(*w, 3);
  ASSERT_EQ(lines.size(), 6u);  // three links, two halves each
  // The walk scores 2's subtree (the link 3-2) before the link 2-1.
  const FamilyLine& childHalf = lines[0];
  EXPECT_EQ(childHalf.x1, 3060);
  EXPECT_EQ(childHalf.y1, 560);
  EXPECT_EQ(childHalf.x2, 2560);
  EXPECT_EQ(childHalf.color, kFamilyWhite);
  EXPECT_EQ(lines[1].x1, 2560);
  EXPECT_EQ(lines[1].x2, 2060);
  EXPECT_EQ(lines[1].color, kFamilyGrey);
  // The child with the smaller serial swaps the colours.
  EXPECT_EQ(lines[4].x1, 4060);
  EXPECT_EQ(lines[4].color, kFamilyGrey);
  EXPECT_EQ(lines[5].color, kFamilyWhite);

  // A dead parent: the tree starts at the orphan itself.
  Remove(2);
  EXPECT_TRUE(DrawFamilyTree(*w, 3).empty());
  EXPECT_EQ(DrawFamilyTree(*w, 1).size(), 2u);

  // score with tipo 2 draws the tree once and then counts as usual.
  std::vector<FamilyLine> drawn;
  int16_t two = 2, tipo = 2;
  EXPECT_EQ(score(*w, 4, 1, two, tipo, &drawn), 0);
  EXPECT_EQ(drawn.size(), 2u);
}
