/*
 * Checks how a robot turns energy into shell, slime, body, venom and poison, and how two tied
 * robots split a store between them. A test writes a request into a memory cell of the robot,
 * calls the matching function with the world and slot number, then compares the stores, the
 * energy, the waste and the cell afterwards. The tests share one fixture, which builds a new world
 * for each of them. Rates, floors and caps are pinned by tables of hand-worked numbers.
 */
#include <gtest/gtest.h>

#include "common/mem_cells.h"
#include "common/robot_table.h"
#include "support/test_support.h"
#include "world/body_stores.h"

namespace {

class BodyStores : public ::testing::Test {
 protected:
  std::unique_ptr<World> wp = testsupport::MakeWorld();
  // Bound from wp, so wp has to be declared first: members are initialised in declaration order.
  World& w = *wp;

  int AddRobot(float nrg) {
    const int16_t s = FreeRobSlot(w);
    RobotRec& r = w.rob[s];
    // A nonzero inuse marks the slot as live. The store functions leave a slot with 0 here alone,
    // so a robot without this line would make the tests fail.
    r.inuse = -1;
    r.nrg = nrg;
    w.RobList.addrobot(s, r.x);
    return s;
  }
  // Two robots tied through end 1 of each.
  std::pair<int, int> AddPair() {
    const int a = AddRobot(0);
    const int b = AddRobot(0);
    w.rob[a].ties[1].partner = static_cast<int16_t>(b);
    w.rob[b].ties[1].partner = static_cast<int16_t>(a);
    w.rob[a].tiecount = w.rob[b].tiecount = 1;
    return {a, b};
  }
};

// One row of the shell and slime table. The ties value goes into the robot's tiecount, where it
// lowers the energy price of growth.
struct LayerCase {
  const char* what;
  bool shell;  // else slime
  float start;
  int16_t request;
  float ties;
  float nrg;
  float store;
  float nrgAfter;
  float wasteAfter;
};

TEST_F(BodyStores, ShellAndSlimeGrowForEnergyAndShrinkForFree) {
  // Growth costs growth / (ties + 1) energy and adds a tenth of the growth as waste. With 2 ties,
  // growing 300 costs 300 / 3 = 100 energy and leaves 30 waste. With 50 energy and 1 tie, a
  // request for 300 grows only 50 x 2 = 100.
  const LayerCase cases[] = {
      {"shell floor is 1: removing from 0 grows 1", true, 0, -5, 0, 1000, 1, 999, 0.1f},
      {"slime floor is 0: removing from 0 is free", false, 0, -5, 0, 1000, 0, 1000, 0},
      {"cost divided by ties + 1", true, 100, 300, 2, 1000, 400, 900, 30},
      {"shedding returns nothing", true, 500, -200, 0, 1000, 300, 1000, 0},
      {"capped at 32000, only the growth is paid", false, 31900, 500, 0, 1000, 32000, 900, 10},
      {"short of energy grows what it can pay", true, 0, 300, 0, 50, 50, 0, 5},
      {"short of energy in a multibot", false, 0, 300, 1, 50, 100, 0, 10},
      {"no energy grows nothing, a debt stays", true, 10, 100, 0, -5, 10, -5, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new robot per row keeps the waste of one case out of the next, as the expected waste is a
    // total and not a difference.
    const int n = AddRobot(c.nrg);
    RobotRec& r = w.rob[n];
    r.tiecount = c.ties;
    (c.shell ? r.shell : r.slime) = c.start;
    const int cellno = c.shell ? cell::mkshell : cell::mkslime;
    r.mem[cellno] = c.request;
    c.shell ? MakeShell(w, n) : MakeSlime(w, n);
    EXPECT_FLOAT_EQ(c.shell ? r.shell : r.slime, c.store);
    EXPECT_FLOAT_EQ(r.nrg, c.nrgAfter);
    EXPECT_NEAR(r.waste, c.wasteAfter, 1e-5);
    // The request is used up even when nothing grew, so it does not repeat on a later call.
    EXPECT_EQ(r.mem[cellno], 0);
  }
}

TEST_F(BodyStores, StoreBodyTakesAtMost100EnergyAndWhatIsHeld) {
  const int n = AddRobot(1000);
  RobotRec& r = w.rob[n];
  r.body = 1000;
  // 250 is cut to 100 energy, and ten energy make one body: 1000 + 100 / 10 = 1010. The radius has
  // to follow the body at once.
  r.mem[cell::strbody] = 250;
  StoreBody(w, n);
  EXPECT_FLOAT_EQ(r.nrg, 900);
  EXPECT_FLOAT_EQ(r.body, 1010);
  EXPECT_FLOAT_EQ(r.radius, 1010 / 800.0f);
  EXPECT_EQ(r.mem[cell::strbody], 0);

  // With 20 energy held, the request for 50 takes those 20 and adds 2 body.
  r.nrg = 20;
  r.mem[cell::strbody] = 50;
  StoreBody(w, n);
  EXPECT_FLOAT_EQ(r.nrg, 0);
  EXPECT_FLOAT_EQ(r.body, 1012);

  r.nrg = 1000;
  // 31995 + 10 would pass the cap of 32000. The whole 100 energy is still charged, unlike shell
  // and slime, which pay only for the growth that fits.
  r.body = 31995;
  r.mem[cell::strbody] = 100;
  StoreBody(w, n);
  EXPECT_FLOAT_EQ(r.body, 32000);
  EXPECT_FLOAT_EQ(r.nrg, 900);
}

TEST_F(BodyStores, FeedBodyEatsOnlyTheBodyThereIs) {
  const int n = AddRobot(31950);
  RobotRec& r = w.rob[n];
  r.body = 1000;
  // Cut to 100 energy, which costs 10 body. The energy stops at 32000 after gaining 50, yet the
  // body still pays the full 10.
  r.mem[cell::fdbody] = 250;
  FeedBody(w, n);
  EXPECT_FLOAT_EQ(r.nrg, 32000);  // capped
  EXPECT_FLOAT_EQ(r.body, 990);
  EXPECT_FLOAT_EQ(r.radius, 990 / 800.0f);
  EXPECT_EQ(r.mem[cell::fdbody], 0);

  r.nrg = 100;
  // 3 body can yield only 30 energy, so the request for 100 is met in part and the body ends at 0.
  r.body = 3;
  r.mem[cell::fdbody] = 100;
  FeedBody(w, n);
  EXPECT_FLOAT_EQ(r.nrg, 130);
  EXPECT_FLOAT_EQ(r.body, 0);

  // A body below zero feeds nothing and is not raised to 0, but the request is still cleared.
  r.body = -2;
  r.mem[cell::fdbody] = 100;
  FeedBody(w, n);
  EXPECT_FLOAT_EQ(r.nrg, 130);
  EXPECT_FLOAT_EQ(r.body, -2);
  EXPECT_EQ(r.mem[cell::fdbody], 0);
}

struct ChemCase {
  const char* what;
  float start;
  int16_t request;
  float nrg;
  float store;
  float nrgAfter;
  float wasteAfter;
};

TEST_F(BodyStores, VenomAndPoisonStores) {
  // Waste is one hundredth of the amount moved, in either direction, and giving up returns no
  // energy. A request above the energy held is replaced by half that energy: 500 asked with 300
  // held stores 150. At the cap the full request is paid: 31950 + 100 stops at 32000 but costs 100
  // energy and 1 waste.
  const ChemCase cases[] = {
      {"above the energy: half of it", 0, 500, 300, 150, 150, 1.5f},
      {"up to the energy: whole", 0, 200, 300, 200, 100, 2},
      {"giving up more than held gives up what is held", 20, -50, 300, 0, 300, 0.2f},
      {"giving up part", 100, -50, 300, 50, 300, 0.5f},
      {"no energy stores nothing", 40, 100, -10, 40, -10, 0},
      {"capped at 32000", 31950, 100, 1000, 32000, 900, 1},
  };
  for (bool venom : {true, false}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(venom ? "venom: " : "poison: ") + c.what);
      const int n = AddRobot(c.nrg);
      RobotRec& r = w.rob[n];
      float& store = venom ? r.venom : r.poison;
      const int req = venom ? cell::strvenom : cell::strpoison;
      // Besides clearing the request cell, the call reports the new store in a second cell, cut to
      // a whole number.
      const int back = venom ? cell::venom : cell::poison;
      store = c.start;
      r.mem[req] = c.request;
      venom ? StoreVenom(w, n) : StorePoison(w, n);
      EXPECT_FLOAT_EQ(store, c.store);
      EXPECT_FLOAT_EQ(r.nrg, c.nrgAfter);
      EXPECT_NEAR(r.waste, c.wasteAfter, 1e-5);
      EXPECT_EQ(r.mem[back], static_cast<int16_t>(c.store));
      EXPECT_EQ(r.mem[req], 0);
    }
  }
}

TEST_F(BodyStores, ReadBackCellSaturatesAbove16Bits) {
  const int n = AddRobot(1000);
  RobotRec& r = w.rob[n];
  r.venom = 40000;  // out of range, as a damaged file could leave it
  // Giving up one unit does not pull the store down to the 32000 cap, so the read-back has to
  // clamp to the largest 16-bit value instead of wrapping.
  r.mem[cell::strvenom] = -1;
  StoreVenom(w, n);
  EXPECT_EQ(r.mem[cell::venom], 32767);
}

struct ShareCase {
  const char* what;
  int16_t pct;
  float mine;
  float theirs;
  float mineAfter;
  float theirsAfter;
  int16_t cellAfter;
};

TEST_F(BodyStores, SharingSplitsThePairsSum) {
  // The calling robot gets pct percent of the sum and the partner the rest, with pct held to
  // 0..99. 150 acts as 99, so 2000 splits into 1980 and 20. The cell keeps the clamped percentage
  // and is not cleared.
  const ShareCase cases[] = {
      {"150 acts as 99", 150, 1000, 1000, 1980, 20, 99},
      {"-3 acts as 0: the partner gets all", -3, 1000, 1000, 0, 2000, 0},
      {"even split", 50, 20000, 20000, 20000, 20000, 50},
      {"a share above 32000 loses the excess", 10, 20000, 20000, 4000, 32000, 10},
      {"a debt counts in the sum", 50, -100, 500, 200, 200, 50},
  };
  // Pairs a sharing function with the store it moves and its request cell, so the same rows run
  // against four stores through a member pointer.
  struct Op {
    void (*fn)(World&, int, int);
    float RobotRec::*field;
    int cellno;
  };
  const Op ops[] = {{ShareNrg, &RobotRec::nrg, cell::sharenrg},
                    {ShareWaste, &RobotRec::waste, cell::sharewaste},
                    {ShareShell, &RobotRec::shell, cell::shareshell},
                    {ShareSlime, &RobotRec::slime, cell::shareslime}};
  for (const auto& op : ops) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " cell " + std::to_string(op.cellno));
      auto [a, b] = AddPair();
      w.rob[a].*op.field = c.mine;
      w.rob[b].*op.field = c.theirs;
      w.rob[a].mem[op.cellno] = c.pct;
      op.fn(w, a, 1);
      EXPECT_FLOAT_EQ(w.rob[a].*op.field, c.mineAfter);
      EXPECT_FLOAT_EQ(w.rob[b].*op.field, c.theirsAfter);
      EXPECT_EQ(w.rob[a].mem[op.cellno], c.cellAfter);
    }
  }
}

TEST_F(BodyStores, SharingNeedsALivePartnerOnAValidEnd) {
  auto [a, b] = AddPair();
  w.rob[a].nrg = 1000;
  w.rob[b].nrg = 3000;
  w.rob[a].mem[cell::sharenrg] = 50;
  ShareNrg(w, a, 0);
  ShareNrg(w, a, 5);
  ShareNrg(w, a, 2);  // end 2 holds no partner
  w.rob[a].ties[3].partner = static_cast<int16_t>(a);
  ShareNrg(w, a, 3);  // a tie to itself
  // The tie on end 1 still names b, so a partner number alone is not enough: the partner's slot
  // must be live too.
  w.rob[b].inuse = 0;
  ShareNrg(w, a, 1);
  // A share between the two at 50 percent would have left 2000 on each.
  EXPECT_FLOAT_EQ(w.rob[a].nrg, 1000);
  EXPECT_FLOAT_EQ(w.rob[b].nrg, 3000);
}

TEST_F(BodyStores, SlotThatIsNotLiveIsLeftAlone) {
  const int n = AddRobot(1000);
  RobotRec& r = w.rob[n];
  r.inuse = 0;
  r.mem[cell::strbody] = 100;
  r.mem[cell::mkshell] = 100;
  StoreBody(w, n);
  MakeShell(w, n);
  EXPECT_FLOAT_EQ(r.nrg, 1000);
  // The request stays in place, where a live robot would have had it cleared.
  EXPECT_EQ(r.mem[cell::strbody], 100);
  // Slot numbers run from 1 to kMaxRobs, so these three calls lie just outside the range. They
  // only have to return.
  MakeShell(w, 0);
  MakeShell(w, kMaxRobs + 1);
  StoreVenom(w, -1);
}

}  // namespace
