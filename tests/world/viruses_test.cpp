/*
 * Drives the virus code through a robot's gene being copied into a shot, the shot being launched
 * and paid for, and its gene being inserted into the DNA of the robot it hits. The Virus fixture
 * builds robots and shots directly in the world, so LoadVirusGene, VirusShotHit and FireVirus can
 * each be called alone. The last two tests let StepShots and StepRobots carry the process over
 * several cycles. DNA is compared as text, cut at its end instruction, while the gene table,
 * command counts and dnasize are checked separately because an insertion must refresh them.
 */
#include "world/viruses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "common/mem_cells.h"
#include "common/robot_table.h"
#include "dna/dna_bookkeeping.h"
#include "dna/dna_build.h"
#include "support/test_support.h"
#include "world/robot_update.h"
#include "world/shots.h"
#include "world/world_state.h"

using dnabuild::Build;
using dnabuild::Text;

namespace {

// The words of a DNA up to and with its end instruction.
std::string UpToEnd(const Dna& dna) {
  // DnaEndPos is an index, so the range needs one more to take in the end instruction itself.
  const int end = DnaEndPos(dna);
  return Text(Dna(dna.begin(), dna.begin() + end + 1));
}

// The gene a shot carries, from index 1.
std::string Carried(const ShotRec& s) { return s.shotdna.empty() ? "" : Text(s.shotdna); }

// A DNA of `genes` genes "cond start N stop", with `filler` numbers in front.
std::string Genes(int genes, int filler = 0) {
  // No end is appended: callers add it themselves. Each gene takes four units, which the length
  // limits tested below count on.
  std::string text;
  for (int i = 0; i < filler; ++i) text += "1 ";
  for (int g = 1; g <= genes; ++g) text += "cond start " + std::to_string(g) + " stop ";
  return text;
}

// The world is owned by wp, and w is bound to it, so wp must stay declared first: members are
// initialised in declaration order.
struct Virus : ::testing::Test {
  std::unique_ptr<World> wp = testsupport::MakeWorld();
  World& w = *wp;

  // Makes a live robot whose derived data already matches its DNA. The gene table, command and
  // cond counts and dnasize are all taken from r.dna, so they have to follow Build. The robot
  // enters RobList last, once Index.Move has given it the x it is listed under.
  int Robot(const std::string& dna, float x = 5000, float y = 5000) {
    const int n = FreeRobSlot(w);
    RobotRec& r = w.rob[n];
    r.inuse = -1;
    w.Index.Move(n, static_cast<int32_t>(x), static_cast<int32_t>(y));
    r.nrg = 10000;
    r.oldnrg = 10000;
    r.body = 1000;
    r.radius = r.body / 800;
    r.mass = 1.1f;
    r.mem[cell::setaim] = 32000;
    r.dna = Build(dna);
    r.specfile = "Tester.txt";
    MakeGeneTable(w, n);
    CountDnaCommands(w, n);
    CountDnaConds(w, n);
    r.dnasize = static_cast<int16_t>(DnaLength(r.dna));
    w.RobList.addrobot(static_cast<int16_t>(n), r.x);
    return n;
  }

  // A virus shot in flight carrying `gene` (words of the gene through its stop).
  int Shot(int shooter, const std::string& gene, float nrg, float range, int16_t value) {
    const int s = FreeShotSlot(w);
    ShotRec& sh = w.Shots[s];
    sh.inuse = -1;
    sh.shooter = static_cast<int16_t>(shooter);
    sh.shottype = -7;
    sh.shotnrg = nrg;
    sh.range = range;
    sh.shotval = value;
    sh.shotdna = Build(gene);
    return s;
  }

  // Counting starts at 1, so element 0 of the shot table is left out.
  int ShotsInUse() const {
    int count = 0;
    for (size_t i = 1; i < w.Shots.size(); ++i)
      if (w.Shots[i].inuse != 0) ++count;
    return count;
  }
};

// ---- the gene a shot takes at launch ----

TEST_F(Virus, LaunchedShotCarriesTheGeneOrIsCancelled) {
  struct Case {
    const char* dna;
    int32_t v;
    const char* carried;  // "" when the shot is cancelled
    int32_t vAfter;
  };
  // Three genes of different lengths, so that a wrong gene number or a wrong cut shows in the
  // text. The number is brought into range: 7 becomes 3, while 0 and -4 become 1.
  const char* three = "cond 1 start 2 stop cond 3 start 4 stop cond *5 6 > start 7 *8 store stop end";
  const Case cases[] = {
      {three, 2, "cond 3 start 4 stop", 2},
      {three, 7, "cond *5 6 > start 7 *8 store stop", 3},  // past the last gene: the last one
      {three, 0, "cond 1 start 2 stop", 1},
      {three, -4, "cond 1 start 2 stop", 1},
      {"9 stop cond start stop end", 1, "9 stop", 1},  // gene 1 starts at position 1
      {"cond start 5 end", 1, "", 1},                        // no stop after the start
      {"5 6 add end", 3, "", 1},                             // no genes at all
      {"", 1, "", 1},                                        // nothing but element 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.dna) + " / " + std::to_string(c.v));
    const int n = Robot(c.dna);
    const int s = Shot(n, "cond start 99 stop", 300, 300, 1);  // a stale gene from an earlier shot
    // LoadVirusGene writes the corrected gene number back through this argument, hence a copy that
    // can change.
    int32_t v = c.v;
    LoadVirusGene(w, s, v);
    EXPECT_EQ(v, c.vAfter);
    const ShotRec& sh = w.Shots[s];
    if (*c.carried) {
      EXPECT_NE(sh.inuse, 0);
      EXPECT_EQ(Carried(sh), c.carried);
      EXPECT_EQ(sh.shotdna[0], DnaUnit{});
      // The stop must be the last unit carried, with nothing behind it that could be inserted as
      // well.
      EXPECT_EQ(VirusGeneEnd(sh.shotdna), static_cast<int>(sh.shotdna.size()) - 1);
    } else {
      EXPECT_EQ(sh.inuse, 0);
      EXPECT_EQ(VirusGeneEnd(sh.shotdna), -1);  // nothing left to insert
    }
  }
}

// ---- infection ----

TEST_F(Virus, SlimeStopsAWeakVirus) {
  // Strength is shotnrg / range * shotval, here 1500 / 3000 * 300 = 150. A unit of slime absorbs
  // 20, so slime 10 could take 200: the virus is used up, 150 / 20 = 7.5 slime goes and 2.5 stays.
  const int t = Robot("cond start 1 stop end");
  w.rob[t].slime = 10;
  // 150 strength: half the energy left of a value 300.
  const int s = Shot(0, "", 1500, 3000, 300);
  w.Shots[s].shotdna = Build("cond start 7 7 store stop");
  VirusShotHit(w, t, s);
  EXPECT_FLOAT_EQ(w.rob[t].slime, 2.5f);
  EXPECT_EQ(UpToEnd(w.rob[t].dna), "cond start 1 stop end");
}

TEST_F(Virus, InfectionInsertsTheGeneAfterTheOnlyGeneAndRebuildsTables) {
  const int t = Robot("cond *5 3 > start 1 stop end");
  RobotRec& r = w.rob[t];
  r.slime = 2;  // 40 against a strength of 100: spent, and not below 1
  // Energy equal to range leaves the full value as strength, 100. The slime absorbs 40 of it, so
  // the virus still gets through.
  const int s = Shot(0, "", 100, 100, 100);
  w.Shots[s].shotdna = Build("cond 1 1 = start 7 7 store stop");
  VirusShotHit(w, t, s);
  EXPECT_EQ(UpToEnd(r.dna), "cond *5 3 > start 1 stop cond 1 1 = start 7 7 store stop end");
  EXPECT_FLOAT_EQ(r.slime, 1.0f);
  EXPECT_EQ(r.genecount, 2);
  // The old gene fills positions 1 to 7, so the new one starts at 8. Its nine units end at 16,
  // which puts the end instruction, and so dnasize, at 17.
  EXPECT_EQ(r.genes[2], 8);
  EXPECT_EQ(r.genes[3], 0);
  EXPECT_EQ(r.condcount, 2);
  EXPECT_EQ(r.dnasize, 17);
  EXPECT_EQ(r.mem[727], 1);  // the stored 7 counts in myshoot
}

TEST_F(Virus, TheGeneFollowsAnyGeneButTheLast) {
  std::set<std::string> seen;
  const std::string after1 = "cond start 1 stop cond start 9 stop cond start 2 stop cond start 3 stop end";
  const std::string after2 = "cond start 1 stop cond start 2 stop cond start 9 stop cond start 3 stop end";
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    w.rng.Seed(seed);
    // Each seed gets a new target, since the previous one already carries the inserted gene.
    const int t = Robot(Genes(3) + "end");
    const int s = Shot(0, "", 100, 100, 100);
    w.Shots[s].shotdna = Build("cond start 9 stop");
    VirusShotHit(w, t, s);
    const std::string got = UpToEnd(w.rob[t].dna);
    EXPECT_TRUE(got == after1 || got == after2) << got;
    seen.insert(got);
  }
  // Both places must turn up over the 40 seeds; an insertion that always chose the same gene would
  // leave one entry here.
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(Virus, InfectionPastWhatADnaCanHoldIsRefused) {
  struct Case {
    const char* what;
    std::string target;
    const char* gene;
    bool inserted;
  };
  // "1 " fillers bring the end to the position wanted.
  const int fill = kMaxDnaLength - 4 - 5;  // end at kMaxDnaLength - 4 after one 4-unit gene
  // Genes are limited as well as units. Each cond opens a gene, so the last case would add two to
  // 999 and reach 1001, although its DNA is short enough.
  const Case cases[] = {
      {"fills the DNA exactly", Genes(1, fill) + "end", "cond start 9 stop", true},
      {"one unit too long", Genes(1, fill) + "end", "cond start 9 9 stop", false},
      {"the thousandth gene", Genes(kMaxGenes - 1) + "end", "cond start 9 stop", true},
      {"a thousand and first gene", Genes(kMaxGenes) + "end", "cond start 9 stop", false},
      {"a gene of two conds on 999", Genes(kMaxGenes - 1) + "end", "cond cond start 9 stop", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    w.rng.Seed(3);
    const int t = Robot(c.target);
    RobotRec& r = w.rob[t];
    const std::string before = UpToEnd(r.dna);
    const int s = Shot(0, "", 100, 100, 100);
    w.Shots[s].shotdna = Build(c.gene);
    VirusShotHit(w, t, s);
    EXPECT_LE(DnaEndPos(r.dna), kMaxDnaLength);
    // Element 0 precedes the first unit, so the vector may hold one element more than the highest
    // end position.
    EXPECT_LE(static_cast<int>(r.dna.size()), kMaxDnaLength + 1);
    if (c.inserted) {
      // Build's result includes element 0, which is not inserted, hence the - 1: a gene of four
      // units has size 5 and moves the end by 4.
      EXPECT_EQ(DnaEndPos(r.dna), DnaEndPos(Build(before)) + static_cast<int>(Build(c.gene).size()) - 1);
    } else {
      EXPECT_EQ(UpToEnd(r.dna), before);
    }
    EXPECT_EQ(r.dnasize, DnaEndPos(r.dna));
    EXPECT_FLOAT_EQ(r.slime, 1.0f);  // the slime is spent either way
  }
}

TEST_F(Virus, NothingToInsertLeavesTheTargetWhole) {
  struct Case {
    const char* what;
    const char* target;
    const char* carried;
  };
  const Case cases[] = {
      {"target without genes", "5 6 add end", "cond start 9 stop"},
      {"target of nothing", "", "cond start 9 stop"},
      {"shot carrying no gene", "cond start 1 stop end", ""},
      {"carried units without stop", "cond start 1 stop end", "cond start 9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int t = Robot(c.target);
    const std::string before = UpToEnd(w.rob[t].dna);
    const int s = Shot(0, "", 100, 100, 100);
    w.Shots[s].shotdna = Build(c.carried);
    // Build of an empty text still leaves element 0, so clear() is what makes the gene truly
    // empty.
    if (!*c.carried) w.Shots[s].shotdna.clear();
    VirusShotHit(w, t, s);
    EXPECT_EQ(UpToEnd(w.rob[t].dna), before);
  }
}

// ---- firing ----

TEST_F(Virus, FireVirusWithoutAGeneToCarryFiresNothing) {
  struct Case {
    const char* what;
    const char* dna;
    int16_t virgene;
  };
  // In the lone stop case the units before the first cond form gene 1, which is then just "stop"
  // and not worth launching.
  const Case cases[] = {
      {"gene number 0", "cond start 1 stop end", 0},
      {"negative gene number", "cond start 1 stop end", -3},
      {"gene without stop", "cond start 1 end", 1},
      {"gene of a lone stop", "stop cond start stop end", 1},
      {"no genes", "5 6 add end", 2},
  };
  // A cost above zero, so that a charge for a virus that was not fired would show in nrg.
  w.CurSett.CostChem = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int n = Robot(c.dna);
    RobotRec& r = w.rob[n];
    r.mem[cell::virgene] = c.virgene;
    r.mem[cell::virfire] = 50;
    FireVirus(w, n);
    EXPECT_EQ(r.mem[cell::virfire], 0);
    EXPECT_FLOAT_EQ(r.nrg, 10000);
    EXPECT_EQ(ShotsInUse(), 0);
  }
}

TEST_F(Virus, FireVirusPaysAndLaunchesTheGene) {
  struct Case {
    const char* what;
    int16_t virgene, virfire;
    float tiecount;
    float cost;      // energy paid
    int16_t value;   // shotval
    float energy;    // shotnrg and range at launch
    const char* carried;
  };
  // Cost is virgene * CostChem, shared in a multibot among ties + 1: 2 * 3 / 3 = 2. The value
  // there is 2 * 3 = 6, which lies past the last gene, so gene 3 is carried instead of gene 2.
  // Launch energy is virfire * 20, so 50 gives 1000, and 2000 would give 40000 but is held at
  // 32000.
  const Case cases[] = {
      {"past the last gene", 7, 50, 0, 7 * 3.0f, 7, 1000, "cond start 3 stop"},
      {"multibot of two ties", 2, 50, 2, 2 * 3.0f / 3, 6, 1000, "cond start 3 stop"},
      {"strong virus", 1, 2000, 0, 3, 1, 32000, "cond start 1 stop"},
  };
  w.CurSett.CostChem = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int n = Robot(Genes(3) + "end");
    RobotRec& r = w.rob[n];
    r.tiecount = c.tiecount;
    r.multibot = c.tiecount > 0 ? -1 : 0;
    r.mem[cell::virgene] = c.virgene;
    r.mem[cell::virfire] = c.virfire;
    const size_t before = w.Shots.size();
    FireVirus(w, n);
    EXPECT_EQ(r.mem[cell::virfire], 0);
    EXPECT_FLOAT_EQ(r.nrg, 10000 - c.cost);
    int found = 0;
    for (size_t i = 1; i < w.Shots.size(); ++i) {
      const ShotRec& sh = w.Shots[i];
      // Shots from earlier cases are still in flight, so the one just fired is picked out by its
      // shooter.
      if (sh.inuse == 0 || sh.shooter != n) continue;
      ++found;
      EXPECT_EQ(sh.shottype, -7);
      EXPECT_EQ(sh.shotval, c.value);
      EXPECT_FLOAT_EQ(sh.range, c.energy);
      EXPECT_FLOAT_EQ(sh.shotnrg, c.energy);
      EXPECT_EQ(sh.ShotColor, 0xFFFF00);
      EXPECT_EQ(Carried(sh), c.carried);
    }
    EXPECT_EQ(found, 1) << "table of " << before;
  }
}

// A virus fired at a robot ahead of the shooter lands there: the target carries
// the shooter's gene after its own.
TEST_F(Virus, AFiredVirusInfectsTheRobotItHits) {
  w.CurSett.CostChem = 1;
  const int n = Robot("cond start 7 7 store stop end", 5000, 5000);
  const int t = Robot("cond start 1 stop end", 5200, 5000);
  w.rob[n].mem[cell::virgene] = 1;
  w.rob[n].mem[cell::virfire] = 50;
  FireVirus(w, n);
  ASSERT_EQ(ShotsInUse(), 1);
  // The bound of 10 cycles keeps a shot that stays in flight from looping for ever; a miss then
  // fails the DNA comparison below.
  for (int cycle = 0; cycle < 10 && ShotsInUse() > 0; ++cycle) StepShots(w);
  EXPECT_EQ(UpToEnd(w.rob[t].dna), "cond start 1 stop cond start 7 7 store stop end");
  EXPECT_EQ(w.rob[t].mem[727], 1);
  // Firing copies the gene, so the shooter's own DNA stays as it was.
  EXPECT_EQ(UpToEnd(w.rob[n].dna), "cond start 7 7 store stop end");
}

// The robot update sets the timer to twice the gene's length, counts it down, fires
// when it stands at 1 and then clears the virus cells.
TEST_F(Virus, TimerCountsDownToTheLaunch) {
  w.CurSett.CostChem = 1;
  const int n = Robot("cond start 1 2 add stop end");  // gene 1 is 5 long: timer 10
  RobotRec& r = w.rob[n];
  int firedAt = 0;
  // The loop stops at the launch, because another pass would set virgene and virfire again and
  // hide that the update cleared them.
  for (int cycle = 1; cycle <= 12 && firedAt == 0; ++cycle) {
    r.mem[cell::virgene] = 1;  // the DNA would keep these set
    r.mem[cell::virfire] = 30;
    StepRobots(w);
    if (ShotsInUse() > 0) firedAt = cycle;
    else EXPECT_EQ(r.mem[cell::virustimer], 10 - cycle);
  }
  // The timer is set to 10 and counted down within the same cycle, so it reads 9 after cycle 1 and
  // 2 after cycle 8. In cycle 9 it reaches 1 and the virus is fired.
  EXPECT_EQ(firedAt, 9);
  EXPECT_EQ(r.mem[cell::virgene], 0);
  EXPECT_EQ(r.mem[cell::virustimer], 0);
  EXPECT_EQ(r.mem[cell::virfire], 0);
  // The robot's own timer field is separate from the memory cell, and both must return to zero.
  EXPECT_EQ(r.virustimer, 0);
}

}  // namespace
