/*
 * Checks what a shot does to the robot it hits and what comes back from it. Most tests place a
 * shot on the target's centre, call one hit handler directly and compare the target's energy,
 * body, shell, waste and memory cells with worked numbers; a shot sent in reply is looked up with
 * Response. Shooter and target start as different species, and tests of kin give the shooter the
 * target's specfile. One world serves all cases of a test, so each loop resets the fields that an
 * earlier case may have changed.
 */
#include "world/shot_effects.h"

#include <gtest/gtest.h>

#include "common/mem_cells.h"
#include "common/rng.h"
#include "world/shot_fixture.h"

namespace {

class ShotEffects : public ShotWorld {
 protected:
  int shooter = 0;
  int target = 0;

  void SetUp() override {
    ShotWorld::SetUp();
    shooter = Robot(1000, 5000, 1000, "Alpha.txt");
    target = Robot(5000, 5000, 1000, "Beta.txt");
  }

  // A shot from the shooter at the target's centre; its hit amount is value.
  int At(int16_t type, int32_t value, int32_t vx = 0, int32_t vy = 0) {
    // With the 360 passed here the hit amount equals value. A test that lowers shotnrg afterwards
    // gets value * shotnrg / 360, so 100 at 180 hits with 50.
    return Shot(5060, 5060, type, shooter, value, 360, vx, vy);
  }
  RobotRec& T() { return R(target); }

  // The one shot in use besides any in `except`, or 0.
  int Response(int except = 0) {
    // Slot 0 is skipped, which lets 0 mean none. The handler must have freed the incoming shot, or
    // the search could return that one instead of the response.
    for (size_t i = 1; i < w.Shots.size(); ++i)
      if (w.Shots[i].inuse != 0 && static_cast<int>(i) != except) return static_cast<int>(i);
    return 0;
  }
};

// ---- feeding ----

TEST_F(ShotEffects, FeedingTakesTheExchangeAmountOrWhatTheTargetHas) {
  // With a fixed exchange the amount taken does not follow the shot's value: a shot of 100 takes
  // 75 here.
  w.CurSett.ExchangeIsProp = 0;
  struct Case {
    const char* what;
    bool corpse;
    float nrg, poison;
    int16_t responseType;
    int16_t taken;
  };
  // The corpse row halves 75 to 37.5, which rounds to 38. In the poison row the target loses
  // poison instead of energy, and the response changes from -2 to -5.
  const Case cases[] = {
      {"fixed exchange", false, 1000, 0, -2, 75},
      {"poorer than the exchange", false, 10, 0, -2, 10},
      {"corpse gives half, to even", true, 1000, 0, -2, 38},
      {"poison answers", false, 1000, 100, -5, 75},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    w.Shots.clear();
    T().corpse = c.corpse ? -1 : 0;
    T().nrg = c.nrg;
    T().body = 1000;
    T().poison = c.poison;
    T().waste = 0;
    T().vx = 2;
    const int s = At(-1, 100, 40, 10);
    FeedShotHit(w, target, s);
    const int back = Response();
    ASSERT_NE(back, 0);
    const ShotRec& r = S(back);
    EXPECT_EQ(r.shottype, c.responseType);
    EXPECT_EQ(r.shotval, c.taken);
    EXPECT_EQ(r.shooter, target);
    EXPECT_EQ(r.x, 5060);
    EXPECT_EQ(r.vx, -17);  // round(2 + (40 - 2) / -2)
    EXPECT_EQ(r.vy, -5);
    EXPECT_FLOAT_EQ(r.range, 360);
    if (c.responseType == -2) {
      EXPECT_EQ(r.ShotColor, 0xFFFFFF);
      // Nine tenths of the amount come from energy and one hundredth from body: taking 75 leaves
      // 932.5 and 999.25. The radius must be recomputed from the new body.
      EXPECT_NEAR(T().nrg, c.nrg - 0.9 * c.taken, 1e-3);
      EXPECT_NEAR(T().body, 1000 - 0.01 * c.taken, 1e-3);
      EXPECT_NEAR(T().radius, T().body / 800, 1e-6);
    } else {
      EXPECT_EQ(r.ShotColor, 0x00FFFF);
      EXPECT_FLOAT_EQ(T().nrg, c.nrg);
      // The poison drops by 67.5 to 32.5, its cell rounds that to the even 32, and a tenth of 75
      // becomes waste.
      EXPECT_FLOAT_EQ(T().poison, 100 - 0.9f * 75);
      EXPECT_EQ(T().mem[cell::poison], 32);
      EXPECT_FLOAT_EQ(T().waste, 7.5f);
    }
  }
}

TEST_F(ShotEffects, KillsAreCreditedButNotForCorpses) {
  w.CurSett.ExchangeIsProp = 0;
  struct Case {
    bool corpse;
    int32_t killsBefore;
    int32_t killsAfter;
    int16_t cell;
  };
  // killcount holds the full number while the memory cell wraps at 16 bits: 70001 - 65536 = 4465.
  const Case cases[] = {{false, 0, 1, 1}, {false, 70000, 70001, 4465}, {true, 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.killsBefore);
    R(shooter).killcount = c.killsBefore;
    R(shooter).mem[cell::kills] = 0;
    T().corpse = c.corpse ? -1 : 0;
    T().nrg = 1000;
    T().body = 0.2f;  // the feeding leaves it below 0
    FeedShotHit(w, target, At(-1, 100));
    EXPECT_LT(T().body, 0);
    EXPECT_EQ(R(shooter).killcount, c.killsAfter);
    EXPECT_EQ(R(shooter).mem[cell::kills], c.cell);
  }
}

// ---- energy, waste ----

TEST_F(ShotEffects, EnergyShotFeedsLiveRobotsOnly) {
  // A shot of 100 splits into 80 energy, 1.9 body and 0.1 waste.
  EnergyShotHit(w, target, At(-2, 100));
  EXPECT_FLOAT_EQ(T().nrg, 1080);
  EXPECT_FLOAT_EQ(T().body, 1001.9f);
  EXPECT_FLOAT_EQ(T().waste, 0.1f);
  EXPECT_FLOAT_EQ(T().radius, 1001.9f / 800);

  // Both sums would pass the limit, 32070 and 32000.9, so each is held at 32000. The corpse
  // further down gains nothing, yet its shot is still used up.
  T().nrg = 31990;
  T().body = 31999;
  EnergyShotHit(w, target, At(-2, 100));
  EXPECT_FLOAT_EQ(T().nrg, 32000);
  EXPECT_FLOAT_EQ(T().body, 32000);

  T().corpse = -1;
  T().nrg = 5;
  EnergyShotHit(w, target, At(-2, 100));
  EXPECT_FLOAT_EQ(T().nrg, 5);
  EXPECT_EQ(InUse(), 0);
}

TEST_F(ShotEffects, WasteShotAddsItsScaledValue) {
  const int s = At(-4, 100);
  S(s).shotnrg = 90;  // a quarter of its energy is gone
  WasteShotHit(w, target, s);
  EXPECT_FLOAT_EQ(T().waste, 25);
  EXPECT_EQ(S(s).inuse, 0);
}

// ---- venom and poison ----

TEST_F(ShotEffects, VenomIsStoredByKinAndParalysesOthersPastTheShell) {
  struct Case {
    const char* what;
    const char* shooterSpecies;
    float shell;
    int16_t hitloc;
    int32_t amount;
    float shellAfter;
    float paraleft;  // 0: not paralysed
    int16_t paraloc;  // -1: drawn at random
    float venom;
  };
  // Each point of shell absorbs 20: a shell of 10 loses 5 to stop 100, and a shell of 2 absorbs 40
  // and lets 60 through as paralysis time. Kin store the venom without touching the shell.
  const Case cases[] = {
      {"the shell stops it", "Alpha.txt", 10, 5, 100, 5, 0, 0, 0},
      {"the shell takes 40", "Alpha.txt", 2, 5, 100, 0, 60, 5, 0},
      {"cell 1000 becomes 999", "Alpha.txt", 0, 1000, 100, 0, 100, 999, 0},
      {"no cell: one at random", "Alpha.txt", 0, 0, 100, 0, 100, -1, 0},
      {"a bad cell is kept in range", "Alpha.txt", 0, -7, 100, 0, 100, -1, 0},
      {"cell 340 is never touched", "Alpha.txt", 0, 340, 100, 0, 0, 0, 0},
      {"nothing left to carry", "Alpha.txt", 0, 5, 0, 0, 0, 0, 0},
      {"kin store it", "Beta.txt", 10, 5, 100, 10, 0, 0, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    R(shooter).specfile = c.shooterSpecies;
    T().shell = c.shell;
    T().paralyzed = 0;
    T().paraleft = 0;
    T().paraloc = 0;
    T().venom = 0;
    const int s = At(-3, c.amount);
    S(s).hitloc = c.hitloc;
    S(s).hitval = -42;
    // Drawing from a copy of the generator predicts the handler's own draw, which holds as long as
    // the handler draws the cell first and with the same bounds.
    Rng copy = w.rng;
    const int16_t drawn = static_cast<int16_t>(Random(copy, 1, 1000));
    VenomShotHit(w, target, s);
    EXPECT_FLOAT_EQ(T().shell, c.shellAfter);
    EXPECT_FLOAT_EQ(T().venom, c.venom);
    EXPECT_EQ(T().mem[cell::venom], static_cast<int16_t>(c.venom));
    EXPECT_EQ(T().paralyzed != 0, c.paraleft > 0);
    EXPECT_FLOAT_EQ(T().paraleft, c.paraleft);
    if (c.paraleft > 0) {
      EXPECT_EQ(T().paraloc, c.paraloc == -1 ? drawn : c.paraloc);
      EXPECT_GE(T().paraloc, 1);
      EXPECT_LE(T().paraloc, 1000);
      EXPECT_EQ(T().paraval, -42);
    }
  }
}

TEST_F(ShotEffects, PoisonPoisonsOthersAndIsStoredWholeByKin) {
  int s = At(-5, 100);
  S(s).shotnrg = 180;  // hit amount 50
  S(s).hitloc = 0;
  Rng copy = w.rng;
  PoisonShotHit(w, target, s);
  EXPECT_NE(T().poisoned, 0);
  EXPECT_FLOAT_EQ(T().poisleft, 50);
  EXPECT_EQ(T().poisonloc, Random(copy, 1, 1000));

  // Poison time adds up over hits, so 31990 + 100 is held at 32000, and the newest shot's cell
  // replaces the earlier one.
  T().poisleft = 31990;
  s = At(-5, 100);
  S(s).hitloc = 12;
  PoisonShotHit(w, target, s);
  EXPECT_FLOAT_EQ(T().poisleft, 32000);
  EXPECT_EQ(T().poisonloc, 12);

  R(shooter).specfile = "Beta.txt";
  T().poisoned = 0;
  s = At(-5, 100);
  S(s).shotnrg = 180;
  PoisonShotHit(w, target, s);  // kin store the unscaled value
  EXPECT_EQ(T().poisoned, 0);
  EXPECT_FLOAT_EQ(T().poison, 100);
  EXPECT_EQ(T().mem[cell::poison], 100);
  T().poison = 31950;
  PoisonShotHit(w, target, At(-5, 100));
  EXPECT_FLOAT_EQ(T().poison, 32000);
}

// ---- body ----

TEST_F(ShotEffects, BodyShotGoesThroughTheShellAndSendsTheTakeBack) {
  w.CurSett.ExchangeIsProp = 0;
  struct Case {
    const char* what;
    int16_t exchange;
    float shell;
    bool corpse;
    float nrg, body;
    float shellAfter, nrgAfter, bodyAfter;
    int32_t response;  // -1: none
  };
  // Without a shell, 75 costs 15 energy and 6 body. With 10 energy the missing 5 come off the body
  // as well, leaving 89. A corpse gives up 300 for a tenth of that in body, and with a body of 5
  // it can give 50. In the last row the body pays for the full 128000, losing 12800, while the
  // response is held at 32000.
  const Case cases[] = {
      {"the shell stops it", 75, 10, false, 1000, 100, 6.25f, 1000, 100, -1},
      {"the shell takes 40", 75, 2, false, 1000, 100, 0, 993, 97.2f, 35},
      {"no shell", 75, 0, false, 1000, 100, 0, 985, 94, 75},
      {"short of energy: body pays", 75, 0, false, 10, 100, 0, 0, 89, 75},
      {"corpse: four times", 75, 0, true, 0, 100, 0, 0, 70, 300},
      {"corpse: at most ten times its body", 75, 0, true, 0, 5, 0, 0, 0, 50},
      {"large amounts saturate", 32000, 0, true, 0, 32000, 0, 0, 19200, 32000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    w.Shots.clear();
    w.CurSett.ExchangeFixed = c.exchange;
    T().shell = c.shell;
    T().corpse = c.corpse ? -1 : 0;
    T().nrg = c.nrg;
    T().body = c.body;
    T().dead = 0;
    BodyShotHit(w, target, At(-6, 100));
    EXPECT_FLOAT_EQ(T().shell, c.shellAfter);
    EXPECT_NEAR(T().nrg, c.nrgAfter, 1e-3);
    EXPECT_NEAR(T().body, c.bodyAfter, 1e-3);
    const int back = Response();
    if (c.response < 0) {
      EXPECT_EQ(back, 0);
    } else {
      EXPECT_FLOAT_EQ(T().radius, T().body / 800);
      ASSERT_NE(back, 0);
      EXPECT_EQ(S(back).shottype, -2);
      EXPECT_EQ(S(back).shotval, c.response);
      EXPECT_EQ(S(back).shooter, target);
    }
    // Ending at exactly 0 energy or body does not mark the robot dead.
    EXPECT_EQ(T().dead, 0);
  }
}

TEST_F(ShotEffects, ACorpseInDebtIsMarkedDeadWithoutAKill) {
  T().corpse = -1;
  T().nrg = -5;
  BodyShotHit(w, target, At(-6, 100));
  EXPECT_NE(T().dead, 0);
  EXPECT_EQ(R(shooter).killcount, 0);
}

// ---- memory shots ----

TEST_F(ShotEffects, MemoryShotsWriteTheirCell) {
  struct Case {
    int16_t cellno, value, written;
  };
  // The shot type is the number of the cell to write. The strbody, fdbody and strvenom rows end at
  // 100 whatever the value, strpoison is cut to 100 but keeps 50, and genecut is left unwritten.
  const Case cases[] = {
      {100, -7, -7}, {1000, 9, 9}, {cell::strbody, 5, 100}, {cell::fdbody, -300, 100}, {cell::strvenom, 0, 100},
      {cell::strpoison, 500, 100}, {cell::strpoison, 50, 50}, {cell::genecut, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cellno);
    T().mem[c.cellno] = 0;
    MemoryShotHit(w, target, At(c.cellno, c.value));
    EXPECT_EQ(T().mem[c.cellno], c.written);
  }
  EXPECT_EQ(InUse(), 0);
}

TEST_F(ShotEffects, PoisonRepelsAMemoryShot) {
  T().poison = 1000;
  const int s = At(100, 7, 30, -20);
  MemoryShotHit(w, target, s);
  EXPECT_EQ(T().mem[100], 0);
  const int back = Response();
  ASSERT_EQ(back, s);  // the response takes the freed slot
  EXPECT_EQ(S(back).shottype, -5);
  EXPECT_EQ(S(back).shotval, 180);
  EXPECT_EQ(S(back).vx, -30);
  EXPECT_EQ(S(back).vy, 20);
  EXPECT_EQ(S(back).ShotColor, 0x00FFFF);
  // The response of 180 costs 162 poison, leaving 838, and adds a tenth, 18, to the waste.
  EXPECT_FLOAT_EQ(T().poison, 1000 - 0.9f * 180);
  EXPECT_EQ(T().mem[cell::poison], 838);
  EXPECT_FLOAT_EQ(T().waste, 18);
}

// ---- waste dump and death burst ----

TEST_F(ShotEffects, DumpingWasteFiresAWasteShot) {
  struct Case {
    float waste, tiecount;
    float wasteAfter, pwasteAfter, nrgAfter;
    int16_t fired;
  };
  // The energy cost of 1 is halved by one tie, and pwaste grows by a thousandth of what is fired.
  // A robot with 150 fires all of it and ends at 0, not below.
  const Case cases[] = {
      {33000, 0, 31000, 0.5f, 999, 500},
      {33000, 1, 31000, 0.5f, 999.5f, 500},
      {1000, 0, 800, 0.2f, 999, 200},
      {150, 0, 0, 0.15f, 999, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.waste);
    // Emptying the list puts the new shot in slot 1, where the checks below look for it.
    w.Shots.clear();
    RobotRec& r = R(shooter);
    r.waste = c.waste;
    r.pwaste = 0;
    r.nrg = 1000;
    r.tiecount = c.tiecount;
    DumpWaste(w, shooter);
    EXPECT_FLOAT_EQ(r.waste, c.wasteAfter);
    EXPECT_FLOAT_EQ(r.pwaste, c.pwasteAfter);
    EXPECT_FLOAT_EQ(r.nrg, c.nrgAfter);
    ASSERT_EQ(InUse(), 1);
    EXPECT_EQ(S(1).shottype, -4);
    EXPECT_EQ(S(1).shotval, c.fired);
    EXPECT_EQ(S(1).shooter, shooter);
  }
}

TEST_F(ShotEffects, TheDeathBurstIsHarmless) {
  RobotRec& r = R(target);
  r.vx = 1;
  r.robcol = 0x102030;
  DeathPoff(w, target);
  ASSERT_EQ(InUse(), 20);
  for (int s = 1; s <= 20; ++s) {
    SCOPED_TRACE(s);
    const ShotRec& sh = S(s);
    EXPECT_EQ(sh.shooter, 0);
    EXPECT_EQ(sh.shottype, -2);
    EXPECT_EQ(sh.shotval, 0);
    EXPECT_FLOAT_EQ(sh.range, 240);
    EXPECT_GE(sh.x, 5000);
    EXPECT_LE(sh.x, 5120);
    EXPECT_GE(sh.y, 5000);
    EXPECT_LE(sh.y, 5120);
    EXPECT_TRUE(sh.ShotColor == 0x102030 || sh.ShotColor == PaleColor(0x102030));
    EXPECT_GE(sh.speed, 2);
    EXPECT_LE(sh.speed, 5);
  }
  // Every particle crosses the robots around; none changes their energy.
  const float before = r.nrg;
  // At the lowest speed, 2, a range of 240 is 120 steps of travel, so 130 steps outlast every
  // particle.
  for (int i = 0; i < 130; ++i) StepShots(w);
  EXPECT_EQ(InUse(), 0);
  EXPECT_FLOAT_EQ(r.nrg, before);
  // Shows that particles did hit the robot, so the unchanged energy comes from their value of 0
  // and not from missing it.
  EXPECT_EQ(r.mem[cell::hitkind], -2);
}

TEST(PaleColor, HalfwayToWhiteRoundingToEven) {
  struct Case {
    int32_t in, out;
  };
  // Each colour byte is averaged with 255: 0 gives 127.5 and rounds to 0x80, 2 gives 128.5 and
  // also rounds to 0x80, and 4 gives 129.5 and rounds to 0x82.
  const Case cases[] = {
      {0x000000, 0x808080}, {0xFFFFFF, 0xFFFFFF}, {0x0000FF, 0x8080FF}, {0x010203, 0x808081}, {0x000004, 0x808082},
  };
  for (const Case& c : cases) EXPECT_EQ(PaleColor(c.in), c.out) << std::hex << c.in;
}

}  // namespace
