/*
 * Checks how ties are made, cut and used, from TieRobots and the cutting calls to the memory cells
 * through which a robot writes to, reads from, shares with and drains its partners. A test puts a
 * request into a robot's cells or record, makes one call and then reads both robots, because a
 * change at one end usually has to show at the other. It also looks at which request cells were
 * cleared, since some are used up and others stay. TwinsHold follows changes to the lists of ends,
 * up to a long random mix of calls. The transfer tests share a fixture that starts with one tied
 * pair and sends through it.
 */
#include "world/ties.h"

#include <gtest/gtest.h>

#include <random>

#include "tie_fixture.h"
#include "world/births.h"
#include "world/tie_physics.h"

namespace {

using Ties = TieWorld;

// ---- making ties ----

TEST_F(Ties, TieRobotsMakesTwoMatchingEndsAndPays) {
  w.CurSett.CostChem = 3;
  const int a = Add(1000, 1000), b = Add(1200, 1000);
  ASSERT_EQ(Tie(a, b, 7, 240, -20), 1);
  for (int n : {a, b}) {
    SCOPED_TRACE(n);
    const TieEnd& e = E(n, 1);
    EXPECT_EQ(e.partner, n == a ? b : a);
    EXPECT_EQ(e.twin, 1);
    EXPECT_EQ(e.port, 7);
    EXPECT_EQ(e.restlen, 240);
    EXPECT_EQ(e.countdown, -20);
    // The robot that made the tie holds the active end, marked 0, and the other the passive one,
    // marked -1.
    EXPECT_EQ(e.passive, n == a ? 0 : -1);
    EXPECT_EQ(e.angfixed, 0);
    EXPECT_EQ(R(n).tiecount, 1);
  }
  // With one tie the divisor is 1 + 1 = 2, so a pays 1.5 and keeps 998.5, while b pays nothing.
  EXPECT_FLOAT_EQ(R(a).nrg, 1000 - 3.0f / 2);  // the cost is divided after the count grew
  EXPECT_FLOAT_EQ(R(b).nrg, 1000);
  EXPECT_TRUE(TwinsHold());
}

TEST_F(Ties, ReachSlimeAndCostWhetherOrNotTied) {
  struct Case {
    const char* what;
    int32_t distance;
    float slime;
    bool tied;
    float slimeAfter;
  };
  const Case cases[] = {
      {"at 1.5 lengths", 360, 0, true, 0},
      {"one unit beyond", 361, 0, false, 0},
      {"beyond, slime still dissolves", 361, 30, false, 10},
      {"little slime goes to 0", 1000, 12, false, 0},
      {"slime above every draw", 100, 92, false, 72},
  };
  w.CurSett.CostChem = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int a = Add(1000, 1000), b = Add(1000 + c.distance, 1000);
    // An attempt dissolves 20 of the target's slime and stops at 0, whether or not a tie comes of
    // it: 30 becomes 10, 12 becomes 0 and 92 becomes 72.
    R(b).slime = c.slime;
    EXPECT_EQ(Tie(a, b) != 0, c.tied);
    EXPECT_FLOAT_EQ(R(b).slime, c.slimeAfter);
    // A failed attempt is paid for as well, and costs more: without a tie the 2 is divided by 1,
    // with the new tie by 2.
    EXPECT_FLOAT_EQ(R(a).nrg, 1000 - (c.tied ? 1.0f : 2.0f));
    RemoveRobot(w, a);
    RemoveRobot(w, b);
  }
}

TEST_F(Ties, SlimeFiftyIsTiedWithOddsFortyTwoInNinety) {
  const int a = Add(1000, 1000), b = Add(1100, 1000);
  int tied = 0;
  const int trials = 1800;
  for (int i = 0; i < trials; ++i) {
    // Every attempt dissolves some slime, so it is refilled to keep the odds the same in each
    // trial.
    R(b).slime = 50;
    if (Tie(a, b)) ++tied;
    // Without the cut, the next attempt would be refused as a second tie of the same pair. When no
    // tie was made, the call changes nothing.
    CutTie(w, a, b);
  }
  // The expected count is 840. Its standard deviation is about 21, so a margin of 70 is a little
  // over three of those.
  EXPECT_NEAR(tied, trials * 42 / 90, 70);
}

TEST_F(Ties, FourTiesAtMostOnEitherSide) {
  const int a = Add(1000, 1000);
  int others[5];
  // The farthest of these is about 224 from a, well within reach, so a refusal below can only come
  // from the limit of four.
  for (int i = 0; i < 5; ++i) others[i] = Add(1000 + 50 * i, 1100);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Tie(a, others[i], static_cast<int16_t>(i + 1)), i + 1);
  EXPECT_EQ(Tie(a, others[4]), 0);   // a is full
  EXPECT_EQ(Tie(others[4], a), 0);   // and cannot be tied to either
  EXPECT_EQ(R(a).tiecount, 4);
  // The refused robot holds no end either: a tie is made on both sides or on neither.
  EXPECT_EQ(TieEndCount(R(others[4])), 0);
  EXPECT_TRUE(TwinsHold());
}

TEST_F(Ties, RefusedTies) {
  w.CurSett.CostChem = 2;
  const int a = Add(1000, 1000), b = Add(1100, 1000);

  // A corpse at either end: nothing at all, not even a draw.
  R(b).corpse = -1;
  // Slime makes an attempt visible: had it gone that far, a draw would have moved the generator
  // and 20 of the 40 would be gone.
  R(b).slime = 40;
  const uint64_t state = w.rng.State(0);
  EXPECT_EQ(Tie(a, b), 0);
  EXPECT_EQ(w.rng.State(0), state);
  EXPECT_FLOAT_EQ(R(b).slime, 40);
  EXPECT_FLOAT_EQ(R(a).nrg, 1000);
  R(b).corpse = 0;
  R(b).slime = 0;

  // A robot is never tied to itself.
  EXPECT_EQ(Tie(a, a), 0);
  EXPECT_EQ(TieEndCount(R(a)), 0);

  // A second ordinary tie to the same robot is refused; a birth tie is no obstacle.
  ASSERT_EQ(Tie(a, b, 1, 240, 100), 1);
  ASSERT_EQ(Tie(a, b, 2, 240, -20), 2);
  EXPECT_EQ(Tie(a, b, 3, 240, -20), 0);
  EXPECT_TRUE(TwinsHold());
}

// ---- cutting ----

TEST_F(Ties, CutTieMovesLaterEndsDownOnBothRobots) {
  const int a = Add(1000, 1000), b = Add(1100, 1000), c = Add(1000, 1100), d = Add(1100, 1100);
  Tie(a, b, 1);
  Tie(a, c, 2);
  Tie(a, d, 3);
  Tie(c, d, 4);
  // The ends of a were b, c, d and become b, d. The end that d holds toward a must now name twin 2
  // instead of 3, and its end toward c twin 1 instead of 2; TwinsHold fails if either number is
  // left behind.
  CutTie(w, a, c);
  EXPECT_EQ(TieEndCount(R(a)), 2);
  EXPECT_EQ(E(a, 2).partner, d);
  EXPECT_EQ(E(a, 2).port, 3);
  EXPECT_EQ(TieEndCount(R(c)), 1);
  EXPECT_EQ(E(c, 1).partner, d);
  EXPECT_TRUE(TwinsHold());
  CutTie(w, a, c);  // no tie left between them: nothing changes
  EXPECT_EQ(TieEndCount(R(a)), 2);
  EXPECT_TRUE(TwinsHold());
}

TEST_F(Ties, CutTieBetweenTwoTiesOfOnePairCutsOneWholeTie) {
  // A pair whose two ties stand in opposite orders on the two robots, as a file may
  // hold them: the first end of each robot belongs to a different tie.
  const int a = Add(1000, 1000), b = Add(1100, 1000);
  // Writes an end directly, because TieRobots adds new ends last on both robots and so cannot
  // produce the opposite orders wanted here.
  auto set = [](TieEnd& e, int16_t port, int partner, int twin, int16_t passive) {
    e.port = port;
    e.partner = static_cast<int16_t>(partner);
    e.twin = static_cast<uint8_t>(twin);
    e.passive = passive;
    e.restlen = 240;
  };
  set(E(a, 1), 1, b, 2, 0);
  set(E(a, 2), 2, b, 1, 0);
  set(E(b, 1), 2, a, 2, -1);
  set(E(b, 2), 1, a, 1, -1);
  // Makes sure the arrangement built by hand is valid before the cut, so a later failure belongs
  // to CutTie.
  ASSERT_TRUE(TwinsHold());
  // The first end of a belongs to port 1, whose twin is b's second end. Cutting the first end on
  // both robots instead would take half of each tie and leave two ends that do not answer each
  // other.
  CutTie(w, a, b);
  EXPECT_EQ(TieEndCount(R(a)), 1);
  EXPECT_EQ(TieEndCount(R(b)), 1);
  EXPECT_EQ(E(a, 1).port, 2);
  EXPECT_EQ(E(b, 1).port, 2);
  EXPECT_TRUE(TwinsHold());
}

TEST_F(Ties, RemovingARobotCutsItsTiesOnBothEnds) {
  const int a = Add(1000, 1000), b = Add(1100, 1000), c = Add(1000, 1100);
  Tie(a, b);
  Tie(c, a);
  Tie(b, c);
  RemoveRobot(w, a);
  // The record of the removed robot is still readable, and its own ends have been emptied along
  // with those of its partners.
  EXPECT_EQ(TieEndCount(R(a)), 0);
  EXPECT_EQ(TieEndCount(R(b)), 1);
  EXPECT_EQ(E(b, 1).partner, c);
  EXPECT_EQ(TieEndCount(R(c)), 1);
  EXPECT_TRUE(TwinsHold());
}

TEST_F(Ties, ASplitTiesParentAndChildWithABirthTie) {
  w.CurSett.CostChem = 0;
  const int parent = Add(1000, 1000, 10000, 1000);
  // A single unit and the end mark are enough DNA for the split, and with mutations turned off
  // below, the child is made without changes to it.
  R(parent).dna = Dna{DnaUnit{}, kEndUnit};
  R(parent).MutEnabled = 0;
  const int child = SplitRobot(w, parent, 50);
  ASSERT_GT(child, 0);
  ASSERT_EQ(TieEndCount(R(parent)), 1);
  // The parent holds the active end. Id 0, length 156 and countdown 100 are the same values the
  // birth tie tests of the tie physics start from.
  EXPECT_EQ(E(parent, 1).partner, child);
  EXPECT_EQ(E(parent, 1).port, 0);
  EXPECT_EQ(E(parent, 1).restlen, 156);
  EXPECT_EQ(E(parent, 1).countdown, 100);
  EXPECT_EQ(E(child, 1).passive, -1);
  EXPECT_TRUE(TwinsHold());
}

TEST_F(Ties, TwinsHoldAfterAnySequenceOfTiesAndCuts) {
  // Robots close together, so that every tie is in reach.
  int robots[10];
  for (int i = 0; i < 10; ++i) robots[i] = Add(2000 + 60 * (i % 4), 2000 + 60 * (i / 4));
  // The fixed seed makes the sequence repeatable, so the step named in a failure can be reached
  // again.
  std::mt19937 gen(12345);
  auto pick = [&] { return robots[gen() % 10]; };
  for (int step = 0; step < 6000; ++step) {
    const int a = pick(), b = pick();
    // Two of the seven outcomes make ties, and cutting all ties of a robot happens just one time
    // in eight when drawn. That keeps enough ties standing for the other calls to work on.
    switch (gen() % 7) {
      case 0:
      case 1:
        TieRobots(w, a, b, 240, (gen() % 3 == 0) ? int16_t{100} : int16_t{-20}, static_cast<int16_t>(gen() % 4));
        break;
      case 2:
        CutTie(w, a, b);
        break;
      case 3:
        // The end numbers run from 0 to 5, so the draw includes 0 and 5, which are not usable
        // ends, and free ones in between; none of these may disturb the lists.
        CutTieEnd(w, a, static_cast<int>(gen() % 6));
        break;
      case 4:
        if (gen() % 8 == 0) CutAllTies(w, a);
        break;
      case 5:
        // Draws from the same ids 0 to 3 that the ties get, so a request often matches several
        // ties at once, or none.
        Cell(a, cell::deltie) = static_cast<int16_t>(gen() % 4);
        TieActions(w, a);
        break;
      case 6:
        // Springs count down, harden, expire birth ties and break long ones.
        for (int i = 0; i < 10; ++i) R(robots[i]).tiecount = static_cast<float>(TieEndCount(R(robots[i])));
        TieSprings(w);
        break;
    }
    ASSERT_TRUE(TwinsHold()) << "after step " << step;
  }
}

// ---- tie memory ----

TEST_F(Ties, TieMemWriteGoesToTheFirstTieOfTheIdOnly) {
  const int a = Add(1000, 1000), b = Add(1100, 1000), c = Add(1000, 1100);
  Tie(a, b, 5);
  Tie(a, c, 5);
  R(a).tiecount = 2;
  Cell(a, cell::tienum) = 5;
  Cell(a, cell::tieloc) = 100;
  Cell(a, cell::tieval) = 42;
  TieMemWrite(w, a);
  // Both ties carry id 5, but the value goes through the earlier end alone, so c keeps its 0.
  EXPECT_EQ(Cell(b, 100), 42);
  EXPECT_EQ(Cell(c, 100), 0);
  // A write that lands uses up all three cells, so it is not repeated in the next cycle.
  EXPECT_EQ(Cell(a, cell::tienum), 0);
  EXPECT_EQ(Cell(a, cell::tieloc), 0);
  EXPECT_EQ(Cell(a, cell::tieval), 0);
  EXPECT_EQ(E(a, 1).memflash, -1);  // the active end shows the flash
  EXPECT_EQ(E(a, 2).memflash, 0);
}

TEST_F(Ties, TieMemWriteFromThePassiveEndFlashesThePartnersEnd) {
  const int a = Add(1000, 1000), b = Add(1100, 1000);
  Tie(a, b, 5);
  R(b).tiecount = 1;
  Cell(b, cell::tienum) = 5;
  // Cell 1000 is the last one that can be written; the test after this one shows that 1001 is
  // refused.
  Cell(b, cell::tieloc) = 1000;
  Cell(b, cell::tieval) = -9;
  TieMemWrite(w, b);
  EXPECT_EQ(Cell(a, 1000), -9);
  // The flash is kept on the active end, which belongs to a, even though b did the writing.
  EXPECT_EQ(E(a, 1).memflash, -1);
  EXPECT_EQ(E(b, 1).memflash, 0);
}

TEST_F(Ties, TieMemWriteThatCannotLandLeavesTheCells) {
  struct Case {
    const char* what;
    int16_t tienum, tieloc;
  };
  const Case cases[] = {{"cell beyond the memory", 5, 1001}, {"no tie of that id", 6, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int a = Add(1000, 1000), b = Add(1100, 1000);
    Tie(a, b, 5);
    R(a).tiecount = 1;
    Cell(a, cell::tienum) = c.tienum;
    Cell(a, cell::tieloc) = c.tieloc;
    Cell(a, cell::tieval) = 42;
    TieMemWrite(w, a);
    // The request is not used up when it fails: location and value are still there afterwards.
    EXPECT_EQ(Cell(a, cell::tieloc), c.tieloc);
    EXPECT_EQ(Cell(a, cell::tieval), 42);
    // Looks through the whole memory of b, so a value put into some other cell, such as 1000 in
    // place of 1001, would be found too.
    for (int k = 1; k <= 1000; ++k) ASSERT_NE(Cell(b, k), 42) << k;
    RemoveRobot(w, a);
    RemoveRobot(w, b);
  }
}

TEST_F(Ties, ReadTieRefsCopiesThePartner) {
  const int a = Add(1000, 1000), b = Add(1100, 1000), c = Add(1000, 1100);
  Tie(a, c, 3);
  Tie(a, b, 3);  // the last tie of the id is the one read
  R(a).tiecount = 2;
  RobotRec& p = R(b);
  // More than a 16-bit cell can hold, so the copy has to be limited: it reads 32000 below.
  p.nrg = 40000;
  p.age = 5;
  p.body = 1234.4f;
  p.shell = 20.5f;
  p.fixed = -1;
  // Fractions are lost in the copy: an aim of 3.6 reads as 4, a body of 1234.4 as 1234 and a shell
  // of 20.5 as 20.
  w.Index.SetAim(b, 3.6f);
  p.vx = 10;
  p.vy = 5;
  for (int k = 1; k <= 8; ++k) p.cmdcounts[k] = static_cast<int16_t>(10 + k);
  p.mem[50] = 77;
  p.mem[cell::xpos] = 1160;
  p.mem[cell::ypos] = 1060;
  p.mem[cell::vel] = 11;
  p.mem[cell::ownfwdv] = 4;
  p.mem[cell::ownbackv] = -4;
  p.mem[cell::ownleftv] = 2;
  p.mem[cell::ownrightv] = -2;
  Cell(a, cell::readtie) = 3;
  Cell(a, cell::tmemloc) = 50;
  Cell(a, cell::ownfwdv) = 3;
  ReadTieRefs(w, a);
  EXPECT_EQ(Cell(a, cell::trefnrg), 32000);
  // The age is shown one higher than the record holds, 6 for a stored 5.
  EXPECT_EQ(Cell(a, cell::trefage), 6);
  EXPECT_EQ(Cell(a, cell::trefbody), 1234);
  // The eight command counts, 11 to 18, go into eight consecutive cells starting at trefup.
  for (int k = 0; k < 8; ++k) EXPECT_EQ(Cell(a, cell::trefup + k), 11 + k);
  EXPECT_EQ(Cell(a, cell::tmemval), 77);
  // The record's -1 for a fixed robot becomes a 1 in memory.
  EXPECT_EQ(Cell(a, cell::treffixed), 1);
  EXPECT_EQ(Cell(a, cell::trefaim), 4);
  EXPECT_EQ(Cell(a, cell::tpxpos), 1160);
  EXPECT_EQ(Cell(a, cell::tpypos), 1060);
  EXPECT_EQ(Cell(a, cell::tpownfwdv), 4);
  EXPECT_EQ(Cell(a, cell::tpownbackv), -4);
  EXPECT_EQ(Cell(a, cell::tpownleftv), 2);
  EXPECT_EQ(Cell(a, cell::tpownrightv), -2);
  EXPECT_EQ(Cell(a, cell::tpfwdv), 7);  // 10 along the own aim, less the own 3
  EXPECT_EQ(Cell(a, cell::tpbackv), -7);
  // With a's aim at 0, the partner's vy of 5 is sideways movement to the right. The own sideways
  // speed is 0, so nothing is taken off, and the left cell holds the negative.
  EXPECT_EQ(Cell(a, cell::tprightv), 5);
  EXPECT_EQ(Cell(a, cell::tpleftv), -5);
  EXPECT_EQ(Cell(a, cell::tpspeed), 11);
  EXPECT_EQ(Cell(a, cell::tpbody), 1234);
  EXPECT_EQ(Cell(a, cell::tpshell), 20);

  // A memory cell out of reach leaves tmemval as it was.
  p.mem[50] = 1;
  // The partner's cell was changed to 1 first, so the 77 can only be the earlier reading, left
  // alone by locations below and above 1 to 1000.
  for (int16_t loc : {0, 1001, -5}) {
    Cell(a, cell::tmemloc) = loc;
    ReadTieRefs(w, a);
    EXPECT_EQ(Cell(a, cell::tmemval), 77) << loc;
  }
}

// ---- per-cycle tie work ----

TEST_F(Ties, TieActionsCountsAndClearsTheMultibotWithoutTies) {
  const int a = Add(1000, 1000), b = Add(1100, 1000), c = Add(1000, 1100);
  Tie(a, b, 4);
  Tie(c, a, 9);
  // A wrong count on purpose: TieActions must count the ends anew and not trust what is stored.
  R(a).tiecount = 7;
  Cell(a, cell::sharenrg) = 50;  // not a multibot: nothing shared, the cell is cleared
  TieActions(w, a);
  EXPECT_EQ(R(a).tiecount, 2);
  EXPECT_EQ(Cell(a, cell::tiecount), 2);
  // Shows the id of the last end, 9 here, although a holds that end passively; with no ties left
  // it goes back to 0.
  EXPECT_EQ(Cell(a, cell::tiepres), 9);
  EXPECT_EQ(Cell(a, cell::sharenrg), 0);
  // Outside a multibot the partners' bodies are not added, so the sum is the robot's own body.
  EXPECT_FLOAT_EQ(R(a).multibody, R(a).body);

  CutAllTies(w, a);
  // Set after the cut, so the robot claims to be a multibot with no tie to support it; TieActions
  // must take the mark back in both the record and the cell.
  R(a).multibot = -1;
  Cell(a, cell::multi) = 1;
  TieActions(w, a);
  EXPECT_EQ(R(a).multibot, 0);
  EXPECT_EQ(Cell(a, cell::multi), 0);
  EXPECT_EQ(Cell(a, cell::tiepres), 0);
  EXPECT_EQ(R(a).tiecount, 0);
}

TEST_F(Ties, DeltieRemovesEveryTieOfTheIdEvenWithoutTienum) {
  const int a = Add(1000, 1000), b = Add(1100, 1000), c = Add(1000, 1100), d = Add(1100, 1100);
  Tie(a, b, 2);
  Tie(a, c, 5);
  Tie(a, d, 2);
  // The cell tienum is left at 0, so deltie has to find its ties by its own value.
  Cell(a, cell::deltie) = 2;
  TieActions(w, a);
  EXPECT_EQ(TieEndCount(R(a)), 1);
  // The ends carried ids 2, 5, 2; with both of id 2 gone, the tie to c has moved from the second
  // place to the first.
  EXPECT_EQ(E(a, 1).partner, c);
  EXPECT_EQ(TieEndCount(R(b)), 0);
  EXPECT_EQ(TieEndCount(R(d)), 0);
  EXPECT_EQ(Cell(a, cell::deltie), 0);
  EXPECT_TRUE(TwinsHold());
}

TEST_F(Ties, TieAngleAndLengthCellsActOnUsedEndsAndStay) {
  const int a = Add(1000, 1000), b = Add(1100, 1000), c = Add(1000, 1100), d = Add(1100, 1100);
  Tie(a, b, 1);
  Tie(a, c, 1);
  Tie(d, a, 1);  // a's third end is passive
  Cell(a, cell::tieang2) = 100;
  Cell(a, cell::tieang4) = 300;  // no fourth end: nothing to write
  Cell(a, cell::tielen3) = 300;
  Cell(a, cell::tielen1) = 120;  // too short to count
  TieActions(w, a);
  // The 100 in the cell is in 1/200 of a radian, which gives 0.5. The other angle cells still hold
  // 32000, meaning no request, so the first end keeps 0.
  EXPECT_FLOAT_EQ(E(a, 2).ang, 0.5f);
  EXPECT_FLOAT_EQ(E(a, 1).ang, 0);
  EXPECT_EQ(E(a, 4).partner, 0);
  // The request for the fourth end must not write into the empty end, where a tie made later would
  // find it.
  EXPECT_FLOAT_EQ(E(a, 4).ang, 0);
  EXPECT_EQ(E(a, 3).restlen, 300);
  // A new length applies to the tie as a whole, so the twin on d changes too, even though a holds
  // the passive end.
  EXPECT_EQ(E(d, 1).restlen, 300);
  EXPECT_EQ(E(a, 1).restlen, 240);
  // Unlike tieang and tielen, the numbered cells are not cleared, so the same request acts again
  // in the next cycle.
  EXPECT_EQ(Cell(a, cell::tieang2), 100);
  EXPECT_EQ(Cell(a, cell::tielen3), 300);
}

TEST_F(Ties, FixangAndFixlenActOnlyInAMultibot) {
  for (bool multibot : {true, false}) {
    SCOPED_TRACE(multibot ? "multibot" : "loose");
    const int a = Add(1000, 1000), b = Add(1100, 1000);
    Tie(a, b, 6);
    R(a).multibot = multibot ? -1 : 0;
    Cell(a, cell::tienum) = 6;
    Cell(a, cell::fixang) = 700;
    Cell(a, cell::fixlen) = 500;
    TieActions(w, a);
    EXPECT_FLOAT_EQ(E(a, 1).ang, multibot ? -627 / 200.0f : 0.0f);
    EXPECT_EQ(E(a, 1).restlen, multibot ? 500 : 240);
    // Set through tienum, fixlen reaches both ends, in contrast to hardening, where each end takes
    // its own robot's fixlen.
    EXPECT_EQ(E(b, 1).restlen, multibot ? 500 : 240);
    // The requests are cleared in the loose robot as well, so they do not wait for it to become a
    // multibot. The empty value is 32000 for fixang, where 0 is a real angle, and 0 for fixlen.
    EXPECT_EQ(Cell(a, cell::fixang), 32000);
    EXPECT_EQ(Cell(a, cell::fixlen), 0);
    RemoveRobot(w, a);
    RemoveRobot(w, b);
  }
}

TEST_F(Ties, BendAndStretchGoToTheFirstTieOfTheId) {
  const int a = Add(1000, 1000), b = Add(1100, 1000), c = Add(1000, 1100);
  Tie(a, b, 2);
  Tie(a, c, 2);
  E(a, 2).bend = 0.3f;  // a later tie of the id is set to no bend
  Cell(a, cell::tienum) = 2;
  Cell(a, cell::tieang) = 300;  // limited to 100
  Cell(a, cell::tielen) = -40;
  TieActions(w, a);
  // The request of 300 is held to 100, which stands for a bend of 1.0.
  EXPECT_FLOAT_EQ(E(a, 1).bend, 1.0f);
  // The bend has the opposite sign at the other end, while the change of length below is the same
  // for both.
  EXPECT_FLOAT_EQ(E(b, 1).bend, -1.0f);
  EXPECT_FLOAT_EQ(E(a, 2).bend, 0);
  EXPECT_EQ(E(a, 1).shrink, -40);
  EXPECT_EQ(E(b, 1).shrink, -40);
  EXPECT_EQ(E(a, 2).shrink, 0);
  EXPECT_EQ(Cell(a, cell::tieang), 0);
  EXPECT_EQ(Cell(a, cell::tielen), 0);

  // Without tienum the bend request waits.
  Cell(a, cell::tienum) = 0;
  Cell(a, cell::tieang) = 50;
  TieActions(w, a);
  // With tienum at 0 no tie is named, so the 50 stays in the cell for a later cycle instead of
  // being cleared as above.
  EXPECT_EQ(Cell(a, cell::tieang), 50);
}

TEST_F(Ties, MultibotsShareStoresWithPartnersButNotWithWalls) {
  const int a = Add(1000, 1000, 1000, 500), b = Add(1100, 1000, 3000, 700), wall = Add(1000, 1100, 0, 900);
  R(wall).wall = -1;
  R(wall).slime = 0;
  Tie(a, b, 1);
  Tie(a, wall, 1);
  R(a).multibot = -1;
  R(a).slime = 300;
  R(b).slime = 100;
  R(wall).nrg = 5000;
  // The cell gives the percentage of the joint store that a ends up with: 50 of 1000 + 3000 leaves
  // 2000 on each side.
  Cell(a, cell::sharenrg) = 50;
  // A quarter of the joint slime of 400 makes 100 for a and 300 for b, so a share below one half
  // passes slime on.
  Cell(a, cell::shareslime) = 25;
  TieActions(w, a);
  EXPECT_FLOAT_EQ(R(a).nrg, 2000);
  EXPECT_FLOAT_EQ(R(b).nrg, 2000);
  EXPECT_FLOAT_EQ(R(wall).nrg, 5000);
  EXPECT_FLOAT_EQ(R(a).slime, 100);
  EXPECT_FLOAT_EQ(R(b).slime, 300);
  EXPECT_EQ(E(a, 1).shareflash, -1);
  EXPECT_EQ(E(a, 2).shareflash, 0);
  EXPECT_FLOAT_EQ(R(a).multibody, 500 + 700);  // a wall adds no body
  // The share cells lie one after the other, so the loop checks all of them, including those for
  // which nothing was asked.
  for (int c = cell::sharenrg; c <= cell::shareslime; ++c) EXPECT_EQ(Cell(a, c), 0);
}

// ---- transfers through ties ----

class TieTransfer : public TieWorld {
 protected:
  int a = 0, b = 0;
  // Each test gets a fresh world with one tie of id 1, in which a holds the active end.
  void SetUp() override {
    a = Add(1000, 1000, 1000, 1000);
    b = Add(1100, 1000, 1000, 1000);
    Tie(a, b, 1);
  }
  // Puts a transfer request into the cells and runs TieActions once. In the tests below, location
  // -1 moves energy, -3 venom and -4 waste; a positive value gives and a negative one takes. A
  // from of 0 can stand for a, because robot slots start at 1.
  void Send(int16_t loc, int16_t val, int from = 0) {
    const int n = from ? from : a;
    Cell(n, cell::tienum) = 1;
    Cell(n, cell::tieloc) = loc;
    Cell(n, cell::tieval) = val;
    TieActions(w, n);
  }
};

TEST_F(TieTransfer, EnergyGivenArrivesAsSeventyPercentWithBodyAndWaste) {
  Send(-1, 100);
  EXPECT_FLOAT_EQ(R(a).nrg, 900);
  // Of the 100 that leave a, 70 arrive as energy, while b also gains 2.9 of body and 1 of waste.
  EXPECT_FLOAT_EQ(R(b).nrg, 1070);
  EXPECT_FLOAT_EQ(R(b).body, 1002.9f);
  // The radius follows from the body, so it must be worked out again whenever a transfer changes
  // the body.
  EXPECT_FLOAT_EQ(R(b).radius, 1002.9f / 800);
  EXPECT_FLOAT_EQ(R(b).waste, 1);
  EXPECT_EQ(E(a, 1).nrgflash, -1);
  EXPECT_EQ(Cell(a, cell::tieloc), 0);
  EXPECT_EQ(Cell(a, cell::tieval), 0);
}

TEST_F(TieTransfer, NeverGivesMoreEnergyThanItHolds) {
  const int c = Add(1000, 1100);
  Tie(a, c, 1);
  // The first tie takes 100 and b gains 70 of it. Of the remaining 50.5 whole units are sent, so c
  // gains 70 percent of 50 and a keeps the 0.5.
  R(a).nrg = 150.5f;
  Send(-1, 100);  // two ties of the id: the second gets what the first left
  EXPECT_FLOAT_EQ(R(b).nrg, 1070);
  EXPECT_FLOAT_EQ(R(c).nrg, 1035);
  EXPECT_FLOAT_EQ(R(a).nrg, 0.5f);

  R(a).nrg = -20;  // a robot in debt gives nothing (and takes nothing by giving)
  Send(-1, 100);
  EXPECT_FLOAT_EQ(R(a).nrg, -20);
  EXPECT_FLOAT_EQ(R(b).nrg, 1070);
}

TEST_F(TieTransfer, EnergyTakenIsLimitedByBodyAndByThePartner) {
  struct Case {
    const char* what;
    float ownBody, partnerNrg;
    int16_t val;
    float ownNrg, partnerAfter;
    bool kill;
  };
  const Case cases[] = {
      {"a body of 1000 takes at most 100", 1000, 1000, -3000, 1070, 900, false},
      {"all the partner has, which then counts as a kill", 10000, 100, -300, 1070, -100, true},
      {"a partner in debt gives nothing but dies", 10000, -50, -300, 1000, -50, true},
      {"a broken body takes nothing", -50, 1000, -100, 1000, 1000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All cases use the same pair, so energy, kill count and the mark of death are set back each
    // time; otherwise one kill would show up in the cases after it.
    R(a).nrg = 1000;
    R(a).body = c.ownBody;
    R(a).killcount = 0;
    Cell(a, cell::kills) = 0;
    R(b).nrg = c.partnerNrg;
    R(b).dead = 0;
    Send(-1, c.val);
    // The taker also receives just 70 percent: 100 drawn from the partner adds 70. The body sets
    // the most it can ask for, one tenth of it in the first case.
    EXPECT_FLOAT_EQ(R(a).nrg, c.ownNrg);
    EXPECT_FLOAT_EQ(R(b).nrg, c.partnerAfter);
    EXPECT_EQ(R(b).dead != 0, c.kill);
    EXPECT_EQ(R(a).killcount, c.kill ? 1 : 0);
    EXPECT_EQ(Cell(a, cell::kills), c.kill ? 1 : 0);
  }
}

TEST_F(TieTransfer, PoisonOfAnotherSpeciesStopsATake) {
  struct Case {
    const char* what;
    const char* species;
    int16_t ploc;
    bool poisoned;
    int16_t loc;
  };
  const Case cases[] = {
      {"other species, chosen cell", "Beta.txt", 50, true, 50},
      {"other species, cell beyond the memory", "Beta.txt", 2000, true, 1000},
      {"same species", "Alpha.txt", 50, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    R(a).nrg = 1000;
    // A large body keeps the limit on taking out of the way, so the poison alone decides whether
    // the 100 is drawn.
    R(a).body = 10000;
    R(a).poisoned = 0;
    R(a).poisleft = 0;
    R(a).poisonloc = 0;
    R(b).nrg = 1000;
    R(b).poison = 100;
    R(b).specfile = c.species;
    Cell(b, cell::ploc) = c.ploc;
    Send(-1, -100);
    EXPECT_EQ(R(a).poisoned != 0, c.poisoned);
    if (c.poisoned) {
      EXPECT_FLOAT_EQ(R(a).poisleft, 25);
      EXPECT_EQ(R(a).poisonloc, c.loc);
      // The 25 that poison a are spent from b's store, and the memory cell of b is brought up to
      // date with it.
      EXPECT_FLOAT_EQ(R(b).poison, 75);
      EXPECT_EQ(Cell(b, cell::poison), 75);
      // The poison stops the take as a whole: no energy leaves b and none reaches a.
      EXPECT_FLOAT_EQ(R(b).nrg, 1000);
      EXPECT_FLOAT_EQ(R(a).nrg, 1000);
    } else {
      EXPECT_FLOAT_EQ(R(b).nrg, 900);
      EXPECT_FLOAT_EQ(R(a).nrg, 1070);
    }
  }
}

TEST_F(TieTransfer, NoEnergyThroughATieToAWall) {
  R(b).wall = -1;
  Send(-1, 100);
  // The giver keeps its 100 as well, so a refused transfer does not lose energy on the way.
  EXPECT_FLOAT_EQ(R(a).nrg, 1000);
  EXPECT_FLOAT_EQ(R(b).nrg, 1000);
}

TEST_F(TieTransfer, VenomInjectedParalysesAtTheChosenCell) {
  R(a).venom = 50;
  Cell(a, cell::vloc) = 1200;
  Cell(a, cell::venval) = 7;
  Send(-3, 30);
  EXPECT_FLOAT_EQ(R(b).paraleft, 30);
  EXPECT_EQ(R(b).paralyzed, -1);
  // A location above the range is brought down to 999, in the partner's record and in a's own cell
  // alike. The poison location in the test above is held to 1000 instead.
  EXPECT_EQ(R(b).paraloc, 999);
  EXPECT_EQ(Cell(a, cell::vloc), 999);
  EXPECT_EQ(R(b).paraval, 7);
  EXPECT_FLOAT_EQ(R(a).venom, 20);
  EXPECT_EQ(Cell(a, cell::venom), 20);

  // More than is held: only what is held; no chosen cell: a random one.
  Cell(a, cell::vloc) = 0;
  Send(-3, 100);
  // Injected venom adds up: a had 20 left of the 100 asked for, and 30 + 20 makes 50.
  EXPECT_FLOAT_EQ(R(b).paraleft, 50);
  EXPECT_FLOAT_EQ(R(a).venom, 0);
  EXPECT_GE(R(b).paraloc, 1);
  EXPECT_LE(R(b).paraloc, 1000);

  // Nothing held: nothing injected.
  Send(-3, 10);
  EXPECT_FLOAT_EQ(R(b).paraleft, 50);
}

TEST_F(TieTransfer, VenomAndWasteTaken) {
  struct Case {
    const char* what;
    int16_t loc, val;
    float partnerHas;
    float ownAfter, partnerAfter, partnerPwaste;
  };
  const Case cases[] = {
      {"venom, less than asked", -3, -40, 25, 25, 0, 0},
      {"venom, as asked", -3, -40, 100, 40, 60, 0},
      {"venom, asked beyond the limit", -3, -500, 300, 100, 200, 0},
      {"waste, less than asked", -4, -50, 30, 30, 0, 3 + 50},
      {"waste, as asked", -4, -50, 200, 50, 150, 5 + 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Binding the two stores once lets the same checks serve venom and waste.
    float& own = c.loc == -3 ? R(a).venom : R(a).waste;
    float& theirs = c.loc == -3 ? R(b).venom : R(b).waste;
    own = 0;
    theirs = c.partnerHas;
    // Cleared so that the permanent waste read below comes from this case alone; the venom cases
    // must leave it at 0.
    R(b).pwaste = 0;
    Send(c.loc, c.val);
    EXPECT_FLOAT_EQ(own, c.ownAfter);
    EXPECT_FLOAT_EQ(theirs, c.partnerAfter);
    EXPECT_FLOAT_EQ(R(b).pwaste, c.partnerPwaste);
  }
}

TEST_F(TieTransfer, WasteGivenAddsAThousandthAsPermanentWaste) {
  R(a).waste = 150;
  Send(-4, 100);
  EXPECT_FLOAT_EQ(R(b).waste, 100);
  EXPECT_FLOAT_EQ(R(a).waste, 50);
  // The permanent waste falls to the giver: a thousandth of the 100 sent, which is 0.1.
  EXPECT_FLOAT_EQ(R(a).pwaste, 0.1f);
  Send(-4, 100);  // only the 50 left
  EXPECT_FLOAT_EQ(R(b).waste, 150);
  EXPECT_FLOAT_EQ(R(a).waste, 0);
}

TEST_F(TieTransfer, OtherLocationsOnlyClearTheCells) {
  struct Case {
    int16_t loc, val;
    bool cleared;
  };
  // The range of recognised locations ends at -1000, so -1001 is not taken as a request and keeps
  // its cells. A value of 0 at -1 is a request for nothing and is simply cleared.
  const Case cases[] = {{-2, 50, true}, {-1000, 50, true}, {-1, 0, true}, {-1001, 50, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loc);
    Send(c.loc, c.val);
    EXPECT_EQ(Cell(a, cell::tieloc), c.cleared ? 0 : c.loc);
    EXPECT_EQ(Cell(a, cell::tieval), c.cleared ? 0 : c.val);
    EXPECT_FLOAT_EQ(R(a).nrg, 1000);
    EXPECT_FLOAT_EQ(R(b).nrg, 1000);
  }
}

}  // namespace

// A multibot member's share: tiecount + 1 in the caller's precision, and 1 for a
// damaged count (negative, not a number, endless), so no cost is divided by 0 or less.
TEST(TieShare, CountsTheMemberAndSurvivesADamagedCount) {
  const float nan = std::nanf("");
  const float inf = INFINITY;
  // Each row gives the expected share in both precisions. The count of -1 is the one that would
  // make the divisor exactly 0, and -0.5 shows that a negative count gives 1 even where adding 1
  // would leave a positive 0.5.
  const struct {
    float tiecount;
    float asFloat;
    double asDouble;
  } cases[] = {{0, 1, 1},   {3, 4, 4},    {-1, 1, 1},
               {-0.5f, 1, 1}, {nan, 1, 1}, {inf, 1, 1},
               {-inf, 1, 1},  {0.3f, 0.3f + 1.0f, static_cast<double>(0.3f) + 1.0}};
  for (const auto& c : cases) {
    RobotRec r;
    r.tiecount = c.tiecount;
    // Exact comparison is possible because the expected values are worked out in the same
    // precision as the call.
    EXPECT_EQ(TieShare<float>(r), c.asFloat) << c.tiecount;
    EXPECT_EQ(TieShare<double>(r), c.asDouble) << c.tiecount;
  }
  // The two precisions round differently, which is why the caller names its own.
  EXPECT_NE(static_cast<double>(0.3f + 1.0f), static_cast<double>(0.3f) + 1.0);
}
