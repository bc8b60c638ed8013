#include <gtest/gtest.h>

#include "common/mem_cells.h"
#include "dna/dna_bookkeeping.h"
#include "dna/dna_build.h"
#include "support/test_support.h"
#include "world/world_state.h"

using dnabuild::Build;
using dnabuild::Text;

namespace {

struct Bookkeeping : ::testing::Test {
  std::unique_ptr<World> w = testsupport::MakeWorld();
  RobotRec& Rob(const std::string& text) {
    RobotRec& r = w->rob[1];
    r.dna = Build(text);
    return r;
  }
};

// ---- derived tables ----

TEST_F(Bookkeeping, GeneTableHoldsCondPositionsOnly) {
  RobotRec& r = Rob("5 cond start stop cond 1 2 < stop end 9 cond");
  MakeGeneTable(*w, 1);
  EXPECT_EQ(r.genecount, 2);
  EXPECT_EQ(r.genes[1], 2);
  EXPECT_EQ(r.genes[2], 5);
  EXPECT_EQ(r.genes[3], 0);  // the cond after the end is not a gene
  EXPECT_EQ(CountGenes(r.dna), 3);  // gene 1 starts at position 1 whatever stands there
  EXPECT_EQ(GenePos(r.dna, 1), 1);
  EXPECT_EQ(GenePos(r.dna, 2), 2);
  EXPECT_EQ(GenePos(r.dna, 3), 5);
  EXPECT_EQ(GenePos(r.dna, 4), -1);
  EXPECT_EQ(GenePos(r.dna, 0), -1);
}

TEST_F(Bookkeeping, DnaWithoutCondHasNoGenes) {
  RobotRec& r = Rob("5 6 add end");
  r.genes[1] = 7;  // stale
  MakeGeneTable(*w, 1);
  EXPECT_EQ(r.genecount, 0);
  EXPECT_EQ(r.genes[1], 0);
  EXPECT_EQ(CountGenes(r.dna), 0);
  EXPECT_EQ(GenePos(r.dna, 1), -1);
  EXPECT_EQ(GeneLength(*w, 1, 1), 0);
}

TEST_F(Bookkeeping, GeneTableKeepsTheFirstThousandGenes) {
  std::string text;
  for (int i = 0; i < 1200; ++i) text += "cond start stop ";
  RobotRec& r = Rob(text + "end");
  r.genes.fill(-5);
  MakeGeneTable(*w, 1);
  EXPECT_EQ(r.genecount, kMaxGenes);
  EXPECT_EQ(r.genes[1], 1);
  EXPECT_EQ(r.genes[kMaxGenes], 1 + 3 * (kMaxGenes - 1));
  EXPECT_EQ(r.genes[kMaxGenes + 1], 0);  // the 0 after a full table
}

TEST_F(Bookkeeping, CommandCountsGoToCells721To731) {
  struct Case {
    const char* dna;
    int cell;
    int count;
  };
  const Case cases[] = {
      {"7 7 store end", cell::myshoot, 1},     // 7 .shoot store: only the 7 next to store
      {"7 add end", cell::myshoot, 0},
      {"1 store 1 store end", cell::myup, 2},
      {"2 store end", cell::mydn, 1},
      {"3 store 4 store end", cell::mysx, 1},
      {"4 store end", cell::mydx, 1},
      {"5 store 6 store end", cell::myaimdx, 1},
      {"6 store end", cell::myaimsx, 1},
      {"8 store end", cell::myshoot, 0},
      {"*505 505 end", cell::myeye, 2},        // a read and a number alike
      {"*500 *510 end", cell::myeye, 0},
      {"330 end", cell::myties, 1},
      {"826 *827 end", cell::mypoison, 2},
      {"825 end", cell::myvenom, 1},
      {"824 end 825", cell::myvenom, 1},       // nothing after the end counts
      {"7", cell::myshoot, 0},                 // no end, last element: no read past it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dna);
    RobotRec& r = Rob(c.dna);
    r.mem.fill(99);
    CountDnaCommands(*w, 1);
    EXPECT_EQ(r.mem[c.cell], c.count);
    int others = 0;
    for (int k = cell::myup; k <= cell::myvenom; ++k)
      if (k != c.cell) others += r.mem[k];
    EXPECT_EQ(others, c.cell == cell::mysx ? 1 : (c.cell == cell::myaimdx ? 1 : 0));
    EXPECT_EQ(r.cmdcounts[c.cell - cell::myup + 1], c.count);
  }
}

TEST_F(Bookkeeping, ConditionCountAndLength) {
  RobotRec& r = Rob("cond 1 2 < 3 4 >= start stop end 1 2 <");
  CountDnaConds(*w, 1);
  EXPECT_EQ(r.condcount, 2);
  EXPECT_EQ(DnaLength(r.dna), 10);
  EXPECT_EQ(DnaEndPos(r.dna), 10);
  Dna corpse(101);  // units 0 and 1 are end
  corpse[0] = corpse[1] = kEndUnit;
  EXPECT_EQ(DnaLength(corpse), 0);
  EXPECT_EQ(DnaLength(Build("1 2 3")), 3);  // no end: the last index
  EXPECT_EQ(DnaLength(Dna{}), 0);
}

TEST_F(Bookkeeping, VarListTakesNamedCellsThenReadCells) {
  w->sysvars.Set(1, {"up", 1});
  w->sysvars.Set(2, {"dn", 2});
  w->sysvars.Set(4, {"beyond", 4});  // after the first empty name: not taken
  RobotRec& r = Rob("*2 *900 *900 cond *-3 end *777");
  InitVarList(*w, 1);
  EXPECT_EQ(r.varcount, 2);
  AddReadVars(*w, 1);
  ASSERT_EQ(r.varcount, 4);
  EXPECT_EQ(r.varlist[1], 1);
  EXPECT_EQ(r.varlist[2], 2);
  EXPECT_EQ(r.varlist[3], 900);
  EXPECT_EQ(r.varlist[4], -3);
}

TEST_F(Bookkeeping, VarListStopsAtAThousand) {
  for (int i = 1; i <= 1000; ++i) w->sysvars.Set(i, {"v" + std::to_string(i), static_cast<int16_t>(i)});
  RobotRec& r = Rob("*-1 *-2 end");
  InitVarList(*w, 1);
  AddReadVars(*w, 1);
  EXPECT_EQ(r.varcount, kMaxVars);
  EXPECT_EQ(r.varlist[kMaxVars], 1000);
}

// ---- searching ----

TEST_F(Bookkeeping, FindInstrStopsAtTheEndAndAppendsOneWhenMissing) {
  Dna d = Build("cond 5 stop end cond");
  EXPECT_EQ(FindInstr(d, 1, dk::flow, flw::stop), 3);
  EXPECT_EQ(FindInstr(d, 4, dk::flow, flw::end), 4);  // the end is found when searched for
  EXPECT_EQ(FindInstr(d, 2, dk::flow, flw::cond), -1);  // not past the end
  EXPECT_EQ(FindInstr(d, 0, dk::flow, flw::cond), -1);
  EXPECT_EQ(FindInstr(d, -4, dk::flow, flw::cond), -1);
  EXPECT_EQ(FindInstr(d, 99, dk::flow, flw::cond), -1);
  EXPECT_EQ(Text(d), "cond 5 stop end cond");  // last is a flow word: nothing appended

  Dna open = Build("cond 5 stop");
  EXPECT_EQ(NextCond(open, 2), -1);
  EXPECT_EQ(Text(open), "cond 5 stop");
  Dna bare = Build("cond 5");
  EXPECT_EQ(NextStop(bare, 1), -1);
  EXPECT_EQ(Text(bare), "cond 5 end");
  EXPECT_EQ(NextStart(bare, 1), -1);
  EXPECT_EQ(Text(bare), "cond 5 end");  // appended once
  Dna four = Build("cond 4");  // the number 4 gets no end: the scan stops at the last element
  EXPECT_EQ(NextStop(four, 1), -1);
  EXPECT_EQ(four.size(), 3u);
}

TEST_F(Bookkeeping, FindBackAndFindKind) {
  const Dna d = Build("cond 1 start 2 stop end 3 start");
  EXPECT_EQ(FindBack(d, 5, dk::flow, flw::start), 3);
  EXPECT_EQ(FindBack(d, 2, dk::flow, flw::start), -1);
  EXPECT_EQ(FindBack(d, 0, dk::flow, flw::cond), -1);
  EXPECT_EQ(FindBack(d, 500, dk::flow, flw::start), 8);  // from beyond the array: its last element
  EXPECT_EQ(FindBack(d, 3, dk::number, 0), 0);  // down to element 0
  EXPECT_EQ(FindKind(d, 2, dk::flow), 3);
  EXPECT_EQ(FindKind(d, 5, dk::flow), 5);
  EXPECT_EQ(FindKind(d, 6, dk::flow), 6);  // the end is a flow word
  EXPECT_EQ(FindKind(d, 5, dk::command), -1);
  EXPECT_EQ(FindKind(d, 400, dk::flow), -1);
  EXPECT_EQ(FindKind(d, -7, dk::number), 0);
}

TEST_F(Bookkeeping, GeneLengthCountCondsIsEnd) {
  Rob("cond 1 2 < 3 = start 4 stop cond 5 end");
  EXPECT_EQ(GeneLength(*w, 1, 1), 8);
  EXPECT_EQ(GeneLength(*w, 1, 2), 0);  // no stop before the end
  EXPECT_EQ(GeneLength(*w, 1, 3), 0);
  EXPECT_EQ(GeneLength(*w, 1, -1), 0);
  EXPECT_EQ(CountConds(*w, 1, 1), 2);
  EXPECT_EQ(CountConds(*w, 1, 2), 0);   // not a cond
  EXPECT_EQ(CountConds(*w, 1, 10), 0);  // up to the end when there is no start
  EXPECT_EQ(CountConds(*w, 1, -2), 0);
  EXPECT_EQ(CountConds(*w, 1, 5000), 0);
  EXPECT_TRUE(IsEnd(*w, 1, 12));
  EXPECT_FALSE(IsEnd(*w, 1, 11));
  EXPECT_FALSE(IsEnd(*w, 1, 13));
  EXPECT_FALSE(IsEnd(*w, 1, -1));
}

// ---- editing ----

TEST_F(Bookkeeping, MakeRoomAndOpenGap) {
  Dna d = Build("1 2 3 end 9 9 9");
  ASSERT_TRUE(MakeRoom(d, 2, 2));
  EXPECT_EQ(Text(d), "1 0 0 2 3 end 9");  // ends one after the moved end
  ASSERT_TRUE(MakeRoom(d, 6, 1));  // at the end instruction: before it
  EXPECT_EQ(Text(d), "1 0 0 2 3 0 end 0");

  for (int at : {0, -3, 9, 30000}) {
    SCOPED_TRACE(at);
    Dna e = Build("1 2 end");
    EXPECT_FALSE(MakeRoom(e, at, 2));
    EXPECT_EQ(Text(e), "1 2 end");
  }
  Dna e = Build("1 2 end");
  EXPECT_FALSE(MakeRoom(e, 1, 0));
  EXPECT_FALSE(MakeRoom(e, 1, -5));
  EXPECT_TRUE(MakeRoom(e, 4, 1));  // right after the end: harmless spare room
  EXPECT_EQ(Text(e), "1 2 end 0 0");

  Dna big(kMaxDnaLength - 1);
  big.back() = kEndUnit;  // end at kMaxDnaLength - 2
  EXPECT_FALSE(MakeRoom(big, 1, 3));
  EXPECT_EQ(big.size(), static_cast<size_t>(kMaxDnaLength - 1));
  EXPECT_TRUE(MakeRoom(big, 1, 2));
  EXPECT_LE(big.size(), static_cast<size_t>(kMaxDnaLength + 1));
  EXPECT_EQ(DnaEndPos(big), kMaxDnaLength);

  Rob("1 2 3");  // no end: one is put after the last element first
  ASSERT_TRUE(OpenGap(*w, 1, 2, 1));
  EXPECT_EQ(Text(w->rob[1].dna), "1 2 2 3 end 0");  // the opened place keeps its contents
  EXPECT_FALSE(OpenGap(*w, 1, -1, 1));
  EXPECT_FALSE(OpenGap(*w, 1, 40, 1));
}

TEST_F(Bookkeeping, DeleteRangeAndRemoveAt) {
  struct Case {
    int from, to;
    const char* after;
  };
  const Case cases[] = {
      {2, 2, "1 3 4 end end"},    // one instruction; ends one after the end (a stale spare)
      {3, 2, "1 2 3 4 end 5 6"},  // to < from: nothing
      {2, 3, "1 4 end 4"},
      {-4, 2, "3 4 end 4"},       // from before the array: from position 1
      {3, 900, "1 2 end 4"},      // to past the end: the end instruction stays
      {5, 9, "1 2 3 4 end 5 6"},  // only the end in range: nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after);
    Dna d = Build("1 2 3 4 end 5 6");
    DeleteRange(d, c.from, c.to);
    EXPECT_EQ(Text(d), c.after);
  }
  Dna noEnd = Build("1 2 3");
  DeleteRange(noEnd, 1, 2);
  EXPECT_EQ(Text(noEnd), "1 2 3");

  struct RemoveCase {
    int at, n;
    const char* after;
  };
  const RemoveCase removes[] = {
      {2, 2, "1 4 end 4 end"},      // not shrunk: the old tail stays
      {3, 2, "1 2 end 4 end"},      // at = end - n
      {4, 2, "1 2 3 4 end"},        // beyond end - n: nothing
      {0, 1, "1 2 3 4 end"},
      {-2, 3, "1 2 3 4 end"},
      {2, 0, "1 2 3 4 end"},
      {2, -1, "1 2 3 4 end"},
  };
  for (const RemoveCase& c : removes) {
    SCOPED_TRACE(c.after);
    Rob("1 2 3 4 end");
    RemoveAt(*w, 1, c.at, c.n);
    EXPECT_EQ(Text(w->rob[1].dna), c.after);
  }
}

TEST_F(Bookkeeping, CopyBlockCopyRangeCopyInside) {
  Dna d = Build("1 2 3 end");
  ASSERT_TRUE(CopyBlock(d, 1, 2, 4));
  EXPECT_EQ(Text(d), "1 2 3 1 2 end 0");
  Dna e = Build("1 2 3 end");
  // The source is read at the positions given after the room is made.
  ASSERT_TRUE(CopyBlock(e, 2, 3, 1));
  EXPECT_EQ(Text(e), "0 1 1 2 3 end 0");
  for (auto [from, to] : {std::pair{0, 1}, {3, 2}, {2, 9}, {-5, 2}}) {
    Dna f = Build("1 2 3 end");
    EXPECT_FALSE(CopyBlock(f, from, to, 1));
    EXPECT_EQ(Text(f), "1 2 3 end");
  }

  const Dna src = Build("cond start 7 stop end");
  Dna tgt = Build("1 end");
  ASSERT_TRUE(CopyRange(src, tgt, 1, 4, 2));
  EXPECT_EQ(Text(tgt), "1 cond start 7 stop 0");  // grown to end one after the last copied
  Dna wide = Build("1 2 3 4 5 6 7");
  ASSERT_TRUE(CopyRange(src, wide, 3, 3, 1));
  EXPECT_EQ(Text(wide), "7 2 3 4 5 6 7");  // large enough: not shrunk
  EXPECT_FALSE(CopyRange(src, tgt, 2, 40, 1));
  EXPECT_FALSE(CopyRange(src, tgt, -1, 2, 1));
  EXPECT_FALSE(CopyRange(src, tgt, 1, 2, 0));
  EXPECT_FALSE(CopyRange(src, tgt, 1, 2, kMaxDnaLength));
  Dna self = Build("1 2 3");
  ASSERT_TRUE(CopyRange(self, self, 1, 3, 3));
  EXPECT_EQ(Text(self), "1 2 1 2 1 0");  // in increasing order, element by element

  Rob("1 2 3 4 end");
  CopyInside(*w, 1, 1, 3, 4);  // clipped at the array's last element
  EXPECT_EQ(Text(w->rob[1].dna), "1 2 3 1 2");
  Rob("1 2 3 4 end");
  CopyInside(*w, 1, -2, 2, 1);  // positions before the array are skipped
  EXPECT_EQ(Text(w->rob[1].dna), "1 2 0 1 2");
  Rob("1 2 3 4 end");
  CopyInside(*w, 1, 1, 30000, -100);
  EXPECT_EQ(Text(w->rob[1].dna), "1 2 3 4 end");
}

TEST_F(Bookkeeping, GeneCopiesAndRemovals) {
  const Dna src = Build("cond 1 start 2 stop cond 3 start 4 stop end");
  Dna tgt = Build("cond 9 start stop 0 0 0 0 0 0 end");
  ASSERT_TRUE(CopyGene(src, tgt, 2, 2));  // after the stop of target gene 1
  EXPECT_EQ(Text(tgt), "cond 9 start stop cond 3 start 4 stop 0 end");
  Dna first = Build("9 9 end");
  ASSERT_TRUE(CopyGene(src, first, 1, 1));  // no gene 0: at position 1
  EXPECT_EQ(Text(first), "cond 1 start 2 stop 0");
  EXPECT_FALSE(CopyGene(src, first, 3, 1));
  EXPECT_FALSE(CopyGene(src, first, 0, 1));

  Dna d = Build("cond 1 start 2 stop cond 3 start stop end");
  RemoveGene(d, 1);
  EXPECT_EQ(Text(d), "cond 3 start stop end cond");
  RemoveGene(d, 0);
  RemoveGene(d, 5);
  EXPECT_EQ(Text(d), "cond 3 start stop end cond");

  Dna one = Build("cond 5 start stop end");
  w->rng.Seed(3);
  ASSERT_TRUE(DupRandomGene(*w, one));
  EXPECT_EQ(Text(one), "cond 5 start stop cond 5 start stop end 0");
  Dna none = Build("1 2 end");
  EXPECT_FALSE(DupRandomGene(*w, none));
  EXPECT_EQ(Text(none), "1 2 end");
}

TEST(CheckDnaFlow, Cases) {
  struct Case {
    const char* dna;
    bool ok;
  };
  const Case cases[] = {
      {"cond start stop cond start stop end", true},
      {"cond stop end", true},               // the walk gives up at the missing start
      {"cond start stop 5 end", false},      // instructions after the last gene
      {"5 6 end", false},                    // no cond at all
      {"end", true},                         // nothing before the end
      {"5 cond start stop end", true},       // before the first cond is accepted
      {"cond start stop 5 cond start stop end", true},
      {"cond start stop stop end", true},    // the third test fails: the walk stops
      {"cond start stop cond start stop 1 end", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dna);
    Dna d = Build(c.dna);
    EXPECT_EQ(CheckDnaFlow(d), c.ok);
  }
  Dna open = Build("cond start stop");
  EXPECT_TRUE(CheckDnaFlow(open));
  EXPECT_EQ(Text(open), "cond start stop end");
  Dna empty;
  EXPECT_TRUE(CheckDnaFlow(empty));
  EXPECT_EQ(empty.size(), 2u);
}

TEST(NameLists, SlotsAndCounts) {
  std::vector<std::string> names(4);  // usable 1..2, the last is never filled
  EXPECT_EQ(NameSlot("a", names), 1);
  EXPECT_EQ(NameSlot("b", names), 2);
  EXPECT_EQ(NameSlot("a", names), 1);
  EXPECT_EQ(NameSlot("c", names), 0);  // full
  EXPECT_TRUE(names[3].empty());
  EXPECT_EQ(CountNames(names), 2);
  std::vector<std::string> gap = {"", "x", "", "y", ""};
  EXPECT_EQ(CountNames(gap), 1);
  std::vector<std::string> tiny(1);
  EXPECT_EQ(NameSlot("a", tiny), 0);
  EXPECT_EQ(CountNames(tiny), 0);
}

}  // namespace
