#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/mem_cells.h"
#include "common/robot_table.h"
#include "dna/sysvar_table.h"
#include "support/test_support.h"
#include "world/corpses.h"
#include "world/robot_removal.h"
#include "world/vegetables.h"

namespace {

class DayNightHost : public testsupport::RecordingHost {
 public:
  std::vector<bool> pictures;  // true: the day picture was shown
  void ShowDayNight(bool day) override { pictures.push_back(day); }
};

class Vegetables : public ::testing::Test {
 protected:
  std::unique_ptr<World> wp = testsupport::MakeWorld();
  World& w = *wp;
  DayNightHost host;

  void SetUp() override { w.host = Host::Of(host); }

  enum Kind { kVeg, kAnimal, kWall, kCorpse };

  int AddRobot(Kind kind, int32_t x = 1000, int32_t y = 1000, float nrg = 1000) {
    const int16_t s = FreeRobSlot(w);
    RobotRec& r = w.rob[s];
    r.inuse = -1;
    r.isveg = kind == kVeg ? -1 : 0;
    r.wall = kind == kWall ? -1 : 0;
    r.corpse = kind == kCorpse ? -1 : 0;
    w.Index.Move(s, x, y);
    r.nrg = nrg;
    r.body = 1000;
    r.radius = r.body / 800;
    w.RobList.addrobot(s, x);
    return s;
  }
  bool Listed(int n) const { return w.RobList.searchrob(static_cast<int16_t>(n)) != list::last; }

  // Species 0 an animal, species 1 the test vegetable; both read the same small DNA.
  void SetUpSpecies() {
    ASSERT_TRUE(ReadSysvarFile(w));
    for (int i : {0, 1}) {
      SpeciesRec& sp = w.CurSett.Species[i];
      sp.dnadir = testsupport::TestData("vegetables");
      sp.dnafile = "Sprout.txt";
      sp.StartNrg = static_cast<int16_t>(3000 + i);
    }
    w.CurSett.Species[1].IsVeg = -1;
  }
};

// ---- light feeding ----

TEST_F(Vegetables, FlatFeedingGivesTheAmountToLiveVegetablesWithEnergy) {
  const int veg = AddRobot(kVeg);
  const int animal = AddRobot(kAnimal);
  const int starving = AddRobot(kVeg, 1000, 1000, 0);
  const int full = AddRobot(kVeg, 1000, 1000, 31990);
  w.rob[full].body = 31999;
  const int gone = AddRobot(kVeg);
  w.rob[gone].inuse = 0;  // still listed, but not live

  LightFeedVegs(w, 40);
  EXPECT_FLOAT_EQ(w.rob[veg].nrg, 1040);
  EXPECT_FLOAT_EQ(w.rob[veg].body, 1004);
  EXPECT_FLOAT_EQ(w.rob[veg].radius, 1004 / 800.0f);
  EXPECT_FLOAT_EQ(w.rob[animal].nrg, 1000);
  EXPECT_FLOAT_EQ(w.rob[starving].nrg, 0);
  EXPECT_FLOAT_EQ(w.rob[full].nrg, 32000);
  EXPECT_FLOAT_EQ(w.rob[full].body, 32000);
  EXPECT_FLOAT_EQ(w.rob[gone].nrg, 1000);

  LightFeedVegs(w, -5);  // a negative amount feeds nothing
  EXPECT_FLOAT_EQ(w.rob[veg].nrg, 1040);
}

TEST_F(Vegetables, PondLightFallsOffWithDepth) {
  struct Case {
    int32_t y;
    float gradient;
    bool day;
    float gain;
  };
  const Case cases[] = {
      {0, 1, true, 76},     {999, 1, true, 76},   {-500, 1, true, 76},  // surface band, at least level 1
      {1000, 1, true, 38},  {3000, 1, true, 38},  // level 2: 1.5 and 2.5 both round to 2; 38.5 -> 38
      {3001, 1, true, 26},  {1000, 2, true, 20},  // 75 / 4 + 1 = 19.75
      {0, 1, false, 1},     {9000, 1, false, 1},  // night without the day cycle: 1 everywhere
  };
  w.CurSett.PondActive = -1;
  w.CurSett.LightLevel = 75;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "y " << c.y << " gradient " << c.gradient << " day " << c.day);
    w.CurSett.LightGradient = c.gradient;
    w.Daytime = c.day;
    const int veg = AddRobot(kVeg, 500, c.y);
    LightFeedVegs(w, 40);
    EXPECT_FLOAT_EQ(w.rob[veg].nrg, 1000 + c.gain);
    EXPECT_FLOAT_EQ(w.rob[veg].body, 1000 + c.gain / 10);
    w.rob[veg].isveg = 0;  // out of the next rounds
  }
}

TEST_F(Vegetables, DayCycleSwitchesEveryDayLengthPlusOneFeedings) {
  w.CurSett.DayCycleOn = -1;
  w.CurSett.DayLength = 3;
  const int veg = AddRobot(kVeg);
  std::vector<bool> fed;
  for (int i = 0; i < 9; ++i) {
    const float before = w.rob[veg].nrg;
    LightFeedVegs(w, 10);
    fed.push_back(w.rob[veg].nrg > before);
  }
  // Day for feedings 1..3, night for 4..7 (nothing fed), day again from 8.
  EXPECT_EQ(fed, (std::vector<bool>{true, true, true, false, false, false, false, true, true}));
  EXPECT_EQ(host.pictures, (std::vector<bool>{false, true}));
  EXPECT_TRUE(w.Daytime);
  EXPECT_EQ(w.DayNightCount, 1);

  // Switched off, the count runs on and the day flag stays as it is.
  w.CurSett.DayCycleOn = 0;
  w.Daytime = false;
  for (int i = 0; i < 10; ++i) LightFeedVegs(w, 10);
  EXPECT_FALSE(w.Daytime);
  EXPECT_EQ(w.DayNightCount, 11);
  EXPECT_EQ(host.pictures.size(), 2u);
}

// ---- waste ----

TEST_F(Vegetables, VegetableDigestsHalfItsWaste) {
  struct Case {
    float nrg, waste, nrgAfter, wasteAfter;
  };
  const Case cases[] = {
      {1000, 30, 1015, 15},
      {1000, 7, 1003.5f, 3.5f},
      {31990, 30, 31990, 30},  // 15 more would reach 32000
      {31984, 30, 31999, 15},
      {1000, -10, 1000, -10},  // nothing to digest
      {1000, std::numeric_limits<float>::quiet_NaN(), 1000, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nrg << " energy, " << c.waste << " waste");
    const int veg = AddRobot(kVeg, 0, 0, c.nrg);
    w.rob[veg].waste = c.waste;
    VegDigestWaste(w, veg);
    EXPECT_FLOAT_EQ(w.rob[veg].nrg, c.nrgAfter);
    if (!std::isnan(c.waste)) {
      EXPECT_FLOAT_EQ(w.rob[veg].waste, c.wasteAfter);
    }
  }
  const int gone = AddRobot(kVeg);
  w.rob[gone].waste = 100;
  w.rob[gone].inuse = 0;
  VegDigestWaste(w, gone);
  EXPECT_FLOAT_EQ(w.rob[gone].nrg, 1000);
}

// ---- culling ----

TEST_F(Vegetables, CullingKeepsVegetablesWithANonVegetableWithin3600) {
  const int nearWall = AddRobot(kVeg, 10000, 1000);
  AddRobot(kWall, 13000, 1000);  // 3000 away
  const int farAnimal = AddRobot(kVeg, 30000, 1000);
  AddRobot(kAnimal, 33601, 1000);  // 3601 away
  const int belowAnimal = AddRobot(kVeg, 50000, 1000);
  AddRobot(kAnimal, 50000, 4601);  // within the x window, 3601 away in y
  const int nearCorpse = AddRobot(kVeg, 70000, 1000);
  AddRobot(kCorpse, 67500, 3000);  // behind in x: sqrt(2500^2 + 2000^2) = 3201
  const int diagonal = AddRobot(kVeg, 90000, 1000);
  AddRobot(kAnimal, 92546, 3546);  // 2546^2 * 2 = 12,964,232 > 3600^2
  const int deadNeighbour = AddRobot(kVeg, 110000, 1000);
  const int notLive = AddRobot(kAnimal, 110100, 1000);
  w.rob[notLive].inuse = 0;

  // A row of lonely vegetables, neighbours in the x chain, all go in one walk.
  std::vector<int> row;
  for (int i = 0; i < 4; ++i) row.push_back(AddRobot(kVeg, 130000 + 100 * i, 1000));
  // A vegetable that is not live is never culled.
  const int ghost = AddRobot(kVeg, 150000, 1000);
  w.rob[ghost].inuse = 0;

  CullLonelyVegs(w, 3600);
  EXPECT_TRUE(Listed(nearWall));
  EXPECT_FALSE(Listed(farAnimal));
  EXPECT_FALSE(Listed(belowAnimal));
  EXPECT_TRUE(Listed(nearCorpse));
  EXPECT_FALSE(Listed(diagonal));
  EXPECT_FALSE(Listed(deadNeighbour));
  for (int n : row) EXPECT_FALSE(Listed(n)) << n;
  EXPECT_TRUE(Listed(ghost));
  EXPECT_EQ(w.rob[farAnimal].inuse, 0);
  EXPECT_NE(w.rob[nearWall].inuse, 0);

  // The walk stayed whole: every robot left is still reachable in x order.
  int count = 0;
  for (int32_t nd = w.RobList.firstorder(); nd != list::last; nd = w.RobList.nextorder(nd)) ++count;
  EXPECT_EQ(count, w.RobList.count());
}

// ---- corpses ----

TEST_F(Vegetables, CorpseDecaysEveryDecayEveryCallsAndIsMarkedBelowBody1) {
  w.CurSett.DecayEvery = 3;
  w.CurSett.DecayAmount = 10;
  for (int16_t kind : {1, 2, 3}) {
    SCOPED_TRACE(testing::Message() << "kind " << kind);
    w.CurSett.DecayKind = kind;
    const int c = AddRobot(kCorpse);
    RobotRec& r = w.rob[c];
    r.body = 2.5f;
    w.Index.SetAim(c, 7);  // out of range, so a new random aim shows
    DecayCorpse(w, c);
    DecayCorpse(w, c);
    EXPECT_FLOAT_EQ(r.body, 2.5f);
    EXPECT_EQ(r.decaycount, 2);
    DecayCorpse(w, c);
    EXPECT_FLOAT_EQ(r.body, 1.5f);
    EXPECT_FLOAT_EQ(r.radius, 1.5f / 800);
    EXPECT_EQ(r.decaycount, 0);
    EXPECT_EQ(r.dead, 0);
    if (kind == 1) {
      EXPECT_FLOAT_EQ(r.aim, 7);
    } else {
      EXPECT_GE(r.aim, 0);
      EXPECT_LT(r.aim, 6.282f);
      EXPECT_FLOAT_EQ(r.aimx, std::cos(r.aim));
      EXPECT_FLOAT_EQ(r.aimy, std::sin(r.aim));
    }
    for (int i = 0; i < 3; ++i) DecayCorpse(w, c);
    EXPECT_FLOAT_EQ(r.body, 0.5f);
    EXPECT_EQ(r.dead, -1);
    // The end of the cycle removes what was marked.
    RemoveRobot(w, c);
    EXPECT_FALSE(Listed(c));
  }
}

TEST_F(Vegetables, DecayLeavesOthersAloneAndKeepsNumbersSound) {
  w.CurSett.DecayEvery = 1;
  w.CurSett.DecayAmount = 10;
  w.CurSett.DecayKind = 1;
  const int animal = AddRobot(kAnimal);
  const int gone = AddRobot(kCorpse);
  w.rob[gone].inuse = 0;
  DecayCorpse(w, animal);
  DecayCorpse(w, gone);
  DecayCorpse(w, 0);
  DecayCorpse(w, kMaxRobs + 1);
  EXPECT_FLOAT_EQ(w.rob[animal].body, 1000);
  EXPECT_FLOAT_EQ(w.rob[gone].body, 1000);

  // A corpse keeps a mass that motion can divide by; a broken amount takes no body.
  const int c = AddRobot(kCorpse);
  w.rob[c].mass = 0;
  w.CurSett.DecayAmount = std::numeric_limits<float>::quiet_NaN();
  DecayCorpse(w, c);
  EXPECT_FLOAT_EQ(w.rob[c].mass, 0.6f);
  EXPECT_FLOAT_EQ(w.rob[c].body, 1000);

  // A counter at the top of its range does not wrap.
  w.CurSett.DecayEvery = 32767;
  w.CurSett.DecayAmount = 10;
  w.rob[c].decaycount = 32767;
  DecayCorpse(w, c);
  EXPECT_EQ(w.rob[c].decaycount, 0);
  EXPECT_FLOAT_EQ(w.rob[c].body, 999);
}

// ---- species robots and regrowth ----

TEST_F(Vegetables, SpeciesRobotTakesTheSpeciesSettings) {
  SetUpSpecies();
  SpeciesRec& sp = w.CurSett.Species[1];
  sp.Blocked = -1;
  sp.MutEnabled = -1;
  sp.SpecColor = 0x123456;
  for (int i = 0; i < 16; ++i) sp.Rates[i] = 100 + i;
  for (int i = 0; i < 14; ++i) sp.Skin[i] = static_cast<int16_t>(10 + i);

  int16_t n = -1;
  const int t = AddSpeciesRobot(w, n, 100.5f, 201.5f);
  ASSERT_GT(t, 0);
  EXPECT_EQ(n, 1);
  const RobotRec& r = w.rob[t];
  EXPECT_NE(r.inuse, 0);
  EXPECT_TRUE(Listed(t));
  EXPECT_EQ(r.x, 100);  // halves to even
  EXPECT_EQ(r.y, 202);
  EXPECT_EQ(r.isveg, -1);
  EXPECT_EQ(r.fixed, -1);
  EXPECT_EQ(r.corpse, 0);
  EXPECT_FLOAT_EQ(r.nrg, 3001);
  EXPECT_FLOAT_EQ(r.body, 1000);
  EXPECT_FLOAT_EQ(r.radius, 1.25f);
  EXPECT_GT(r.mass, 0);
  EXPECT_GE(r.aim, 0);
  EXPECT_LT(r.aim, 1);
  EXPECT_GE(r.shape, 3);
  EXPECT_LE(r.shape, 5);
  EXPECT_EQ(r.robcol, 0x123456);
  EXPECT_EQ(r.MutEnabled, -1);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(r.mutrates[i], 100 + i);
  EXPECT_EQ(r.mutrates[15], 0);
  EXPECT_NE(r.Skin[0], 10);  // element 0 stays as the file left it
  for (int i = 1; i < 14; ++i) EXPECT_EQ(r.Skin[i], 10 + i);
  EXPECT_EQ(r.generation, 0);
  EXPECT_EQ(r.mutcount, 0);

  // Angle requests say "none", a blocked species holds its place.
  for (int c : {cell::setaim, cell::fixang, cell::tieang1, cell::tieang2, cell::tieang3, cell::tieang4})
    EXPECT_EQ(r.mem[c], 32000) << c;
  EXPECT_EQ(r.mem[cell::fixpos], 1);
  // The DNA's own counts survive the cleared memory.
  EXPECT_EQ(r.mem[cell::myup], 1);
  EXPECT_EQ(r.mem[cell::myup + 7], 1);  // myeye
  for (int i = 1; i <= 11; ++i) EXPECT_EQ(r.mem[cell::myup - 1 + i], r.cmdcounts[i]);

  // An animal species, chosen by number; not blocked.
  n = 0;
  const int a = AddSpeciesRobot(w, n, 0, 0);
  ASSERT_GT(a, 0);
  EXPECT_EQ(w.rob[a].isveg, 0);
  EXPECT_EQ(w.rob[a].mem[cell::fixpos], 0);
}

// Regrowth takes the species' DNA as first read for the world; the user's insert
// reads the file as it is now, after the user edited it.
TEST_F(Vegetables, AnInsertReadsTheSpeciesFileAsItIsNow) {
  testsupport::TempDir dir;
  dir.write("Edited.txt", "cond\r\nstart\r\n10 .up store\r\nstop\r\nend\r\n");
  SetUpSpecies();
  w.CurSett.Species[0].dnadir = dir.path().string();
  w.CurSett.Species[0].dnafile = "Edited.txt";
  int16_t n = 0;
  const int before = AddSpeciesRobot(w, n, 0, 0);
  ASSERT_GT(before, 0);
  const Dna first = w.rob[before].dna;
  dir.write("Edited.txt", "cond\r\nstart\r\n20 .dn store\r\n30 .sx store\r\nstop\r\nend\r\n");
  const int regrown = AddSpeciesRobot(w, n, 0, 0);
  const int inserted = AddSpeciesRobot(w, n, 0, 0, true);
  ASSERT_GT(regrown, 0);
  ASSERT_GT(inserted, 0);
  EXPECT_EQ(w.rob[regrown].dna, first);
  EXPECT_NE(w.rob[inserted].dna, first);
}

TEST_F(Vegetables, SpeciesRobotNotCreated) {
  SetUpSpecies();
  const int before = w.RobList.count();
  int16_t n = 5;  // an empty slot
  EXPECT_EQ(AddSpeciesRobot(w, n, 0, 0), 0);
  n = kSpeciesSlots;
  EXPECT_EQ(AddSpeciesRobot(w, n, 0, 0), 0);

  // A missing file: the user is asked for it, cancels, and nothing is made.
  w.CurSett.Species[0].dnafile = "Missing.txt";
  n = 0;
  EXPECT_EQ(AddSpeciesRobot(w, n, 0, 0), 0);

  // No vegetable species among the first 41.
  w.CurSett.Species[1].IsVeg = 0;
  w.CurSett.Species[41] = w.CurSett.Species[1];
  w.CurSett.Species[41].IsVeg = -1;
  n = -1;
  EXPECT_EQ(AddSpeciesRobot(w, n, 0, 0), 0);
  EXPECT_EQ(n, -1);
  EXPECT_EQ(w.RobList.count(), before);
}

TEST_F(Vegetables, FullTableCreatesNothing) {
  SetUpSpecies();
  for (int i = 1; i <= kMaxRobs; ++i) w.rob[i].inuse = -1;
  w.TopSlot = kMaxRobs;
  int16_t n = 1;
  EXPECT_EQ(AddSpeciesRobot(w, n, 0, 0), 0);
  w.CurSett.RegrowWait = 1;
  w.CurSett.RegrowCount = 3;
  RegrowVegs(w);
  EXPECT_EQ(w.RobList.count(), 0);
}

TEST_F(Vegetables, RegrowthWaitsAndAddsTheCount) {
  SetUpSpecies();
  w.CurSett.RegrowWait = 3;
  w.CurSett.RegrowCount = 2;
  RegrowVegs(w);
  RegrowVegs(w);
  EXPECT_EQ(w.RobList.count(), 0);
  EXPECT_EQ(w.RepopCount, 2);
  RegrowVegs(w);
  EXPECT_EQ(w.RobList.count(), 2);
  EXPECT_EQ(w.VegCount, 2);
  EXPECT_EQ(w.RepopCount, 0);
  for (int32_t nd = w.RobList.firstnode(); nd != list::last; nd = w.RobList.nextnode(nd)) {
    const RobotRec& r = w.rob[w.RobList.robn(nd)];
    EXPECT_NE(r.isveg, 0);
    EXPECT_GE(r.x, 0);
    EXPECT_LE(r.x, w.CurSett.FieldW);
    EXPECT_GE(r.y, 0);
    EXPECT_LE(r.y, w.CurSett.FieldH);
  }

  // Paused: the wait runs on, nothing grows and nothing is counted.
  w.Active = false;
  for (int i = 0; i < 3; ++i) RegrowVegs(w);
  EXPECT_EQ(w.RobList.count(), 2);
  EXPECT_EQ(w.VegCount, 2);
  EXPECT_EQ(w.RepopCount, 0);

  // No vegetable species: nothing grows, but the vegetables are counted.
  w.Active = true;
  w.CurSett.Species[1].IsVeg = 0;
  for (int i = 0; i < 3; ++i) RegrowVegs(w);
  EXPECT_EQ(w.RobList.count(), 2);
  EXPECT_EQ(w.VegCount, 4);

  // With no wait every call regrows, and the count does not run away.
  w.CurSett.Species[1].IsVeg = -1;
  w.CurSett.RegrowWait = 0;
  w.CurSett.RegrowCount = 1;
  for (int i = 0; i < 3; ++i) RegrowVegs(w);
  EXPECT_EQ(w.RobList.count(), 5);
  EXPECT_EQ(w.RepopCount, 0);
}

}  // namespace
