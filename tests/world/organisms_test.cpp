#include "world/organisms.h"

#include <gtest/gtest.h>

#include <vector>

#include "tie_fixture.h"
#include "world/motion.h"

namespace {

using Organisms = TieWorld;

std::vector<int> Members(const OrgList& list) {
  std::vector<int> out;
  for (int i = 0; i < kOrgSlots && list[i] != 0; ++i) out.push_back(list[i]);
  return out;
}

TEST_F(Organisms, ListingIsBreadthFirstOverTies) {
  // a - b, a - c, b - d, c - d (a ring of four) and d - e.
  const int a = Add(1000, 1000), b = Add(1100, 1000), c = Add(1000, 1100), d = Add(1100, 1100),
            e = Add(1200, 1100), loner = Add(3000, 3000);
  Tie(a, b);
  Tie(c, a);
  Tie(b, d);
  Tie(c, d);
  Tie(d, e);
  EXPECT_EQ(Members(OrganismOf(w, a)), (std::vector<int>{a, b, c, d, e}));
  EXPECT_EQ(Members(OrganismOf(w, d)), (std::vector<int>{d, b, c, e, a}));
  EXPECT_EQ(Members(OrganismOf(w, loner)), (std::vector<int>{loner}));
  EXPECT_TRUE(Members(OrganismOf(w, 0)).empty());
}

TEST_F(Organisms, ListingStopsAtFiftyMembers) {
  // A chain of 60 robots, laid out in two rows that turn back at the end.
  int chain[60];
  for (int i = 0; i < 60; ++i) {
    chain[i] = Add(1000 + 100 * (i < 30 ? i : 59 - i), 1000 + 100 * (i / 30));
    if (i > 0) {
      ASSERT_TRUE(Tie(chain[i - 1], chain[i])) << i;
    }
  }
  const OrgList list = OrganismOf(w, chain[0]);
  const std::vector<int> got = Members(list);
  ASSERT_EQ(got.size(), 50u);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(got[i], chain[i]);
  EXPECT_EQ(list[kMaxOrgMembers], 0);
}

TEST_F(Organisms, MoveOrganismShiftsEveryMemberToWithinAUnit) {
  const int a = Add(1000, 1000), b = Add(1200, 1000), c = Add(1200, 1300), other = Add(1500, 1000);
  Tie(a, b);
  Tie(b, c);
  // b is the member nearest to the point; the point is 500 right of it.
  MoveOrganism(w, a, 1700, 1000);
  EXPECT_EQ(R(a).x, 1499);
  EXPECT_EQ(R(b).x, 1699);
  EXPECT_EQ(R(c).x, 1699);
  EXPECT_EQ(R(a).y, 1000);  // same y: nobody moves up or down
  EXPECT_EQ(R(c).y, 1300);
  EXPECT_EQ(R(other).x, 1500);
  EXPECT_EQ(w.Index.Pos(b).x, 1699);  // the neighbour scans see the move

  MoveOrganism(w, c, 0, 0);  // a is nearest: it lands at (1, 1)
  EXPECT_EQ(R(a).x, 1);
  EXPECT_EQ(R(a).y, 1);
  EXPECT_EQ(R(c).x, 201);
  EXPECT_EQ(R(c).y, 301);
}

TEST_F(Organisms, WrappingAtTheFieldEdgeMovesTheWholeOrganism) {
  w.CurSett.WrapLeftRight = -1;
  const int32_t W = w.CurSett.FieldW - 120;
  const int a = Add(-3, 2000), b = Add(150, 2000);
  Tie(a, b);
  CheckEdges(w, a);
  // The member nearest to the far edge lands there; the other keeps its distance.
  EXPECT_EQ(R(b).x, W - 1);
  EXPECT_EQ(R(a).x, W - 1 - 153);
  EXPECT_EQ(R(a).y, 2000);
  EXPECT_EQ(R(b).y, 2000);
}

TEST_F(Organisms, SelectHighlightsEveryMember) {
  const int a = Add(1000, 1000), b = Add(1100, 1000), loner = Add(3000, 3000);
  Tie(a, b);
  SelectOrganism(w, b);
  EXPECT_EQ(R(a).highlighted, -1);
  EXPECT_EQ(R(b).highlighted, -1);
  EXPECT_EQ(R(loner).highlighted, 0);
}

TEST_F(Organisms, RemoveTakesEveryMemberAndRestoresTheBurstSwitch) {
  for (int16_t nopoff : {int16_t{0}, int16_t{-1}}) {
    SCOPED_TRACE(nopoff);
    w.NoDeathBurst = nopoff;
    const int a = Add(1000, 1000), b = Add(1100, 1000), c = Add(1000, 1100), loner = Add(3000, 3000);
    Tie(a, b);
    Tie(b, c);
    RemoveOrganism(w, c);
    for (int n : {a, b, c}) {
      EXPECT_EQ(R(n).inuse, 0) << n;
      EXPECT_EQ(w.RobList.searchrob(static_cast<int16_t>(n)), list::last) << n;
    }
    EXPECT_NE(R(loner).inuse, 0);
    EXPECT_EQ(w.NoDeathBurst, nopoff);
    EXPECT_TRUE(TwinsHold());
    RemoveOrganism(w, loner);
  }
}

}  // namespace
