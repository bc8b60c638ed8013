// The league's DNA tag, set off by the DNA command counter: slot 11's eye reads
// are the reference, and a defender in slots 16..20 with as many eye reads loses
// its program at a league match's start.
#include <gtest/gtest.h>

#include "dna/dna_bookkeeping.h"
#include "support/dna_units.h"
#include "support/test_support.h"
#include "world/league_tag.h"
#include "world/robot_update.h"
#include "world/world_state.h"

using namespace dnaunits;

namespace {

// cond *.eye5 0 > start 10 .up store stop end: one eye read.
Dna EyeDna(int eyeReads) {
  Dna d{N(0), F(flw::cond)};
  for (int k = 0; k < eyeReads; ++k) d.push_back(M(505));
  d.insert(d.end(), {N(0), Q(cnd::gt), F(flw::start), N(10), N(1), C(cmd::store), F(flw::stop), F(flw::end)});
  return d;
}

struct LeagueTag : ::testing::Test {
  std::unique_ptr<World> w = testsupport::MakeWorld();
  void Count(int slot, const Dna& dna) {
    w->rob[slot].dna = dna;
    MakeGeneTable(*w, slot);
    CountDnaCommandsAndTag(*w, slot);
    CountDnaConds(*w, slot);
    w->rob[slot].dnasize = static_cast<int16_t>(DnaLength(w->rob[slot].dna));
  }
};

TEST_F(LeagueTag, ADefenderWithTheChallengersEyeReadsLosesItsProgram) {
  w->LeagueOn = -1;
  w->CurSett.CycleCount = -1;
  Count(11, EyeDna(1));
  EXPECT_EQ(w->LeagueTagRef, 1);
  const Dna before = EyeDna(1);
  const int end = static_cast<int>(before.size()) - 1;
  Count(16, before);
  const Dna& d = w->rob[16].dna;
  ASSERT_EQ(d.size(), before.size() + 6);
  for (int i = 0; i < end; ++i) EXPECT_EQ(d[i], N(0)) << i;
  const Dna gene{F(flw::cond), M(505), C(cmd::dup), Q(cnd::ne), F(flw::start), F(flw::stop), F(flw::end)};
  EXPECT_EQ(Dna(d.begin() + end, d.end()), gene);
  EXPECT_EQ(w->rob[16].cmdcounts[8], 2);  // the read of the new gene, and the mark
  EXPECT_EQ(w->rob[16].genecount, 1);
  EXPECT_EQ(w->rob[16].genes[1], end);
  EXPECT_EQ(w->rob[16].condcount, 1);
  EXPECT_EQ(w->rob[16].dnasize, end + 6);
}

TEST_F(LeagueTag, OnlyDefendersOfALeagueMatchJustStartedWithTheSameCount) {
  struct Case {
    int slot;
    int eyes;
    int16_t leagueOn;
    int32_t cycle;
    bool tagged;
  };
  const Case cases[] = {
      {16, 1, -1, 2, true},  {20, 1, -1, -1, true}, {15, 1, -1, -1, false}, {21, 1, -1, -1, false},
      {17, 2, -1, -1, false}, {18, 1, 0, -1, false}, {19, 1, -1, 3, false},
  };
  for (const Case& c : cases) {
    w->LeagueOn = -1;
    w->CurSett.CycleCount = -1;
    Count(11, EyeDna(1));
    w->LeagueOn = c.leagueOn;
    w->CurSett.CycleCount = c.cycle;
    Count(c.slot, EyeDna(c.eyes));
    EXPECT_EQ(w->rob[c.slot].dna != EyeDna(c.eyes), c.tagged) << c.slot << " " << c.eyes << " " << c.cycle;
  }
}

// A gene cut changes the counts too: a defender whose cut leaves it with the
// challenger's eye reads is tagged like a defender that came with them.
TEST_F(LeagueTag, AGeneCutThatLeavesTheChallengersEyeReadsTags) {
  w->LeagueOn = -1;
  w->CurSett.CycleCount = -1;
  Count(11, EyeDna(1));
  const Dna two{N(0),        F(flw::cond),  M(505), N(0), Q(cnd::gt), F(flw::start), F(flw::stop),
                F(flw::cond), M(505),       N(1),   Q(cnd::gt),   F(flw::start), F(flw::stop), F(flw::end)};
  Count(16, two);
  ASSERT_EQ(w->rob[16].dna, two);  // two eye reads: not the challenger's one
  ASSERT_TRUE(CutGene(*w, 16, 2));
  EXPECT_EQ(w->rob[16].cmdcounts[8], 2);  // the read left, and the mark
  EXPECT_EQ(w->rob[16].genecount, 1);
  const Dna tail(w->rob[16].dna.end() - 7, w->rob[16].dna.end());
  EXPECT_EQ(tail, (Dna{F(flw::cond), M(505), C(cmd::dup), Q(cnd::ne), F(flw::start), F(flw::stop), F(flw::end)}));
}

}  // namespace
