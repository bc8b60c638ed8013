#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "common/contact_senses.h"
#include "common/mem_cells.h"
#include "dna/dna_bookkeeping.h"
#include "dna/dna_build.h"
#include "dna/dna_interpreter.h"
#include "support/test_support.h"
#include "world/world_state.h"

using dnabuild::Build;

namespace {

struct Interp : ::testing::Test {
  std::unique_ptr<World> w = testsupport::MakeWorld();

  RobotRec& Load(const std::string& text, int slot = 1) {
    RobotRec& r = w->rob[slot];
    r.inuse = 1;
    r.dna = Build(text);
    MakeGeneTable(*w, slot);
    r.dnasize = static_cast<int16_t>(DnaLength(r.dna));
    r.sp = 0;
    if (w->TopSlot < slot) w->TopSlot = static_cast<int16_t>(slot);
    return r;
  }
  // Runs one gene with this body; the values it leaves, bottom first.
  std::vector<int> Body(const std::string& body) {
    RobotRec& r = Load("cond start " + body + " stop end");
    RunAllDna(*w, Workers(*w));
    return std::vector<int>(r.stack.begin() + 1, r.stack.begin() + 1 + r.sp);
  }
  int Top(const std::string& body) {
    const std::vector<int> s = Body(body);
    return s.empty() ? -99999 : s.back();
  }
  // Whether a gene with this condition block runs.
  bool Runs(const std::string& cond) {
    RobotRec& r = Load("cond " + cond + " start stop end");
    r.mem[cell::rungene] = 0;
    RunAllDna(*w, Workers(*w));
    return r.mem[cell::rungene] == 1;
  }
};

// ---- arithmetic ----

TEST_F(Interp, Arithmetic) {
  struct Case {
    const char* body;
    int top;
  };
  const Case cases[] = {
      {"3 4 add", 7},          {"20000 20000 add", 32000},  {"-20000 -20000 add", -32000},
      {"3 10 sub", -7},        {"-20000 20000 sub", -32000}, {"6 7 mult", 42},
      {"200 200 mult", 32000}, {"-200 200 mult", -32000},
      // division rounds half to even, 0 for a zero divisor
      {"7 2 div", 4},          {"5 2 div", 2},              {"-7 2 div", -4},
      {"7 0 div", 0},          {"-32000 -1 div", 32000},
      // the remainder takes the sign of b; b for a zero divisor
      {"7 0 mod", 7},          {"-7 2 mod", -1},            {"7 -2 mod", 1},
      {"3 5 ceil", 3},         {"3 5 floor", 5},
      {"16 sqr", 4},           {"2 sqr", 1},                {"6 sqr", 2},
      {"-4 sqr", 0},           {"0 sqr", 0},
      {"-5 sgn", -1},          {"0 sgn", 0},                {"9 sgn", 1},
      {"-5 abs", 5},           {"3 4 pyth", 5},             {"2 3 pyth", 3},
      {"30000 30000 pyth", 32000}, {"-3 -4 pyth", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    EXPECT_EQ(Top(c.body), c.top);
  }
}

TEST_F(Interp, Power) {
  struct Case {
    int base, exponent, result;
  };
  const Case cases[] = {
      {2, 15, 32000},    // exponent above 14
      {-2, 15, -32000},  // with the sign the true power has
      {-2, 16, 32000},  {-2, 3, -8},     {2, 14, 16384},   {3, 10, 32000},  // 59049
      {-3, 9, -19683},  {-3, 10, 32000}, {179, 2, 32000},  {-179, 3, -32000},
      {-179, 2, 32000}, {178, 2, 31684}, {5, -1, 0},       {-1, -3, -1},
      {-1, -4, 1},      {-1, 7, -1},     {1, -5, 1},       {1, 30000, 1},
      {0, 0, 1},        {7, 0, 1},       {7, 1, 7},        {-300, 1, -300},
      {0, 20, 0},       {0, 3, 0},       {-32000, 0, 1},
  };
  for (const Case& c : cases) {
    const std::string body = std::to_string(c.base) + " " + std::to_string(c.exponent) + " ^";
    SCOPED_TRACE(body);
    EXPECT_EQ(Top(body), c.result);
  }
}

TEST_F(Interp, AngleAndDistanceFromTheRobot) {
  struct Case {
    const char* body;
    int top;
  };
  const Case cases[] = {
      {"1100 2000 angle", 0},      // straight along x
      {"1000 1000 angle", 314},    // up the screen: 200 x 1.5705
      {"900 2000 angle", 628},     // back along x: 200 x 3.141
      {"1000 3000 angle", 942},    // down the screen: folded into 0..6.282
      {"1000 2000 angle", 0},      // the robot's own place
      {"1003 2004 dist", 5},       {"1001 2001 dist", 1},
      {"32000 -32000 dist", 32000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    w->Index.Move(1, 1000, 2000);
    EXPECT_EQ(Top(c.body), c.top);
  }
}

TEST_F(Interp, RndDrawsFromTheWorldGenerator) {
  w->rng.Seed(42);
  Rng copy = w->rng;
  const std::vector<int> s = Body("10 rnd 1000 rnd 0 rnd");
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s[0], Random(copy, 0, 10));
  EXPECT_EQ(s[1], Random(copy, 0, 1000));
  EXPECT_EQ(s[2], 0);
}

// ---- stacks ----

TEST_F(Interp, IntegerStackOverflowAndUnderflow) {
  std::string pushes;
  for (int i = 1; i <= 21; ++i) pushes += std::to_string(i) + " ";
  const std::vector<int> s = Body(pushes);
  ASSERT_EQ(s.size(), 20u);
  EXPECT_EQ(s.front(), 2);  // the first value is lost
  EXPECT_EQ(s.back(), 21);
  EXPECT_EQ(w->rob[1].stack[0], 1);  // entry 0 took the value pushed out

  EXPECT_EQ(Body("add"), std::vector<int>{0});  // popping an empty stack gives zeros
  EXPECT_EQ(Body("dup"), (std::vector<int>{0, 0}));
  EXPECT_EQ(Body("5 store"), std::vector<int>{});
  RobotRec& r = w->rob[1];
  r.sp = 0;
  EXPECT_EQ(PopInt(*w, 1), 0);
  EXPECT_EQ(r.sp, 0);
  PushInt(*w, 1, 40000);
  PushInt(*w, 1, -40000);
  EXPECT_EQ(PopInt(*w, 1), -32000);
  EXPECT_EQ(PopInt(*w, 1), 32000);
}

TEST_F(Interp, StackSurvivesGenesAndCycles) {
  RobotRec& r = Load("cond start 5 stop cond start 1 add stop end");
  RunAllDna(*w, Workers(*w));
  RunAllDna(*w, Workers(*w));
  ASSERT_EQ(r.sp, 2);
  EXPECT_EQ(r.stack[1], 6);
  EXPECT_EQ(r.stack[2], 6);
}

TEST_F(Interp, BooleanStackOverflowAndUnderflow) {
  std::string trues;
  for (int i = 0; i < 20; ++i) trues += "1 2 < ";
  EXPECT_TRUE(Runs(trues + "2 1 <"));  // the 21st value, false, is dropped
  EXPECT_EQ(w->Interp.condtop, 20);
  EXPECT_FALSE(Runs(trues.substr(6) + "2 1 <"));  // 19 + the false one: kept
  w->Interp.condtop = 0;
  EXPECT_EQ(PopBool(*w), 0);
  EXPECT_EQ(w->Interp.condtop, 0);
}

// ---- conditions and logic ----

TEST_F(Interp, Comparisons) {
  struct Case {
    const char* cond;
    bool runs;
  };
  const Case cases[] = {
      {"", true},  // an empty block is true
      {"1 2 <", true},        {"2 1 <", false},     {"2 2 <", false},
      {"2 1 >", true},        {"1 2 >", false},
      {"2 2 =", true},        {"2 3 =", false},
      {"2 3 !=", true},       {"3 3 !=", false},
      {"3 3 >=", true},       {"2 3 >=", false},
      {"3 3 <=", true},       {"4 3 <=", false},
      {"2 2 >", false},       {"3 2 =", false},     {"3 2 !=", true},
      {"3 2 >=", true},       {"2 3 <=", true},
      // within 10 % of b, strictly
      {"100 95 %=", true},    {"100 110 %=", false}, {"100 90 %=", false},
      {"-100 -100 %=", false}, {"5 5 %=", false},    {"15 16 %=", true},
      {"100 110 !%=", true},  {"100 95 !%=", false}, {"-100 -100 !%=", true},
      // b within a percent of c: the margin rounded for ~=, exact for !~=
      {"100 106 5 ~=", false}, {"100 105 5 ~=", true}, {"100 95 5 ~=", true},
      {"50 52 5 ~=", true},    {"50 53 5 ~=", false},  // margin 2.5 rounds to 2
      {"100 106 5 !~=", true}, {"100 105 5 !~=", false},
      {"50 53 5 !~=", true},   {"50 52 5 !~=", false},
      {"1 @3:99", true},       // an unknown code is true and pops nothing
      {"1 2 < 5 store", true}, // commands are ignored in a condition block
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cond);
    EXPECT_EQ(Runs(c.cond), c.runs);
  }
  Load("cond 7 @3:99 start stop end");
  RunAllDna(*w, Workers(*w));
  EXPECT_EQ(w->rob[1].sp, 1);  // the 7 stayed
}

// Operands taken together with the word after them leave the robot as the same
// words with a command (nop) after every operand do: the same outcome, the same
// stack entries and pointer, cells, energy and eye flag, at every fill of the stack.
struct OneByOne : Interp {
  std::vector<int> After(const std::string& dna, int filled) {
    RobotRec& r = Load(dna);
    r.mem.fill(0);
    r.mem[9] = -7;
    r.mem[505] = 12;
    r.useseyes = 0;
    r.nrg = 100;
    r.tiecount = 1;
    w->CurSett.CostStore = 2;
    r.stack.fill(0);
    for (int k = 1; k <= filled; ++k) r.stack[k] = static_cast<int16_t>(100 + k);
    r.sp = static_cast<int16_t>(filled);
    RunAllDna(*w, Workers(*w));
    std::vector<int> out(r.stack.begin(), r.stack.end());
    out.push_back(r.sp);
    out.push_back(r.useseyes);
    out.push_back(static_cast<int>(r.nrg * 1000));
    const auto cells = r.mem.ByNumber();
    out.insert(out.end(), cells.begin(), cells.end());
    return out;
  }
  static std::string Apart(const std::string& words) {
    std::string apart;
    std::istringstream in(words);
    for (std::string word; in >> word;) {
      apart += word + " ";
      const bool operand = word[0] == '*' || word[0] == '@' || word[0] == '-' || std::isdigit(word[0]);
      if (operand) apart += "@2:2 ";
    }
    return apart;
  }
  // Each block as a condition ("cond ... start stop") or a body ("cond start ... stop").
  void Check(const std::vector<const char*>& blocks, bool body) {
    for (const char* b : blocks) {
      const auto dna = [&](const std::string& words) {
        return body ? "cond start " + words + " stop end" : "cond " + words + " start stop end";
      };
      for (int filled : {0, 5, 17, 18, 19, 20}) {
        SCOPED_TRACE(std::string(b) + " with " + std::to_string(filled) + " on the stack");
        EXPECT_EQ(After(dna(b), filled), After(dna(Apart(b)), filled));
      }
    }
  }
};

TEST_F(OneByOne, ComparisonRightAfterItsOperands) {
  Check({"3 4 <", "4 3 >", "5 5 =", "5 6 !=", "7 7 >=", "8 9 <=", "100 95 %=", "100 95 !%=", "*505 *9 >", "*5000 0 =",
         "@0:32767 32000 =", "*9 @0:-32768 <", "1 2 <= 3 4 >="},
        false);
}

TEST_F(OneByOne, StoreRightAfterItsOperands) {
  Check({"7 5 store", "*9 50 store", "-7 *505 store", "*505 *9 store", "5 0 store", "5 1000 store", "5 999 store",
         "5 -3 store", "@0:32767 5 store", "5 @0:-32768 store", "3 4 store 5 6 store", "1 2 3 store", "5 store",
         "*510 *5000 store"},
        true);
}

TEST_F(Interp, LogicWords) {
  struct Case {
    const char* cond;
    bool runs;
  };
  const Case cases[] = {
      {"1 2 < 3 4 >", false},     {"1 2 < 3 4 > or", true},
      {"1 2 < 3 4 > and", false}, {"1 2 < 1 2 < and", true},
      {"1 2 < 1 2 < xor", false}, {"1 2 < 3 4 > xor", true},
      {"1 2 > not", true},        {"1 2 < not", false},
      {"1 2 > and", false},       // and with one value does nothing: that value decides
      {"1 2 < or", true},
      {"not", true},              // nothing to complement
      {"1 2 > @5:9", false},      // an unknown logic code does nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cond);
    EXPECT_EQ(Runs(c.cond), c.runs);
  }
}

// After a turn the robot's pos is the place after the last block read (the start
// word of a condition that failed, or a body's end within the DNA's size) and the
// gene running is the last gene of the table.
TEST_F(Interp, TurnLeavesThePlaceAfterItsLastBlockAndItsLastGene) {
  struct Case {
    const char* dna;
    int pos, gene;
  };
  const Case cases[] = {
      {"cond 1 2 < start 5 7 store stop end", 9, 1},
      {"cond 1 2 > start 5 7 store stop end", 6, 1},
      {"cond 1 2 < start 5 7 store stop cond 1 2 > start 6 8 store stop end", 15, 2},
      {"cond 1 2 > start 5 7 store stop cond 1 2 < start 6 8 store stop end", 18, 2},
      {"cond start 5 7 store end", 5, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dna);
    RobotRec& r = Load(c.dna);
    w->Interp.curgene = 0;
    RunAllDna(*w, Workers(*w));
    EXPECT_EQ(r.pos, c.pos);
    EXPECT_EQ(w->Interp.curgene, c.gene);
  }
}

TEST_F(Interp, GeneWithoutStartRunsWhatFollowsItsStop) {
  RobotRec& r = Load("cond 1 2 < stop 5 1 store cond 2 1 < stop 6 2 store end");
  RunAllDna(*w, Workers(*w));
  EXPECT_EQ(r.mem[1], 5);
  EXPECT_EQ(r.mem[2], 0);
  EXPECT_EQ(r.mem[cell::rungene], 1);  // only genes whose body runs write it
}

// ---- stores and memory ----

TEST_F(Interp, StoresAndTheirCost) {
  w->CurSett.CostStore = 2;
  struct Case {
    const char* body;
    int cell;
    int before, after;
    float cost;
  };
  const Case cases[] = {
      {"5 1 store", 1, 0, 5, 1},
      {"5 999 store", 999, 0, 5, 1},
      {"5 0 store", 0, 3, 3, 0},          // cell 0 and 1000 take no store
      {"5 1000 store", 1000, 3, 3, 0},
      {"5 -3 store", 0, 3, 3, 0},
      {"20000 50 addstore", 50, 20000, 32000, 1},
      {"100 50 substore", 50, -31950, -32000, 1},
      {"2 50 divstore", 50, 7, 4, 1},
      {"0 50 divstore", 50, 7, 7, 0},     // a zero divisor: nothing, no cost
      {"-1 50 divstore", 50, -32000, 32000, 1},
      {"3 50 multstore", 50, -20000, -32000, 1},
      {"3 1000 multstore", 1000, 2, 2, 0},
      {"50 inc", 50, 31999, 32000, 0},    // inc and dec are free
      {"50 inc", 50, 32000, 32000, 0},
      {"8 inc", 8, 5, 5, 0},
      {"9 inc", 9, 5, 6, 0},
      {"1000 inc", 1000, 5, 6, 0},
      {"1001 inc", 0, 0, 0, 0},
      {"50 dec", 50, -31999, -32000, 0},
      {"50 dec", 50, -32000, -32000, 0},
      {"1000 dec", 1000, 5, 4, 0},
      {"8 dec", 8, 5, 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    RobotRec& r = w->rob[1];
    r.mem.fill(0);
    r.mem[c.cell] = static_cast<int16_t>(c.before);
    r.nrg = 100;
    r.tiecount = 1;  // the cost is shared over the ties: 2 / (1 + 1)
    Body(c.body);
    EXPECT_EQ(r.mem[c.cell], c.after);
    EXPECT_FLOAT_EQ(r.nrg, 100 - c.cost);
  }
}

TEST_F(Interp, MemoryReadsOutsideTheCellsGiveZero) {
  RobotRec& r = w->rob[1];
  r.mem.fill(77);
  EXPECT_EQ(Body("*5000 *-3 *-32768 *1000 *0"), (std::vector<int>{0, 0, 0, 77, 77}));
  Body("1 -3 inc 1 5000 dec 1 32000 store");  // nothing written anywhere, nothing breaks
  EXPECT_EQ(r.mem[1000], 77);
}

TEST_F(Interp, OperandsBeyondTheDnaRangeAreClamped) {
  RobotRec& r = w->rob[1];
  r.mem[5] = 32767;
  r.mem[6] = -32768;
  r.mem[7] = 32000;
  r.mem[8] = -32001;
  EXPECT_EQ(Body("@0:32767 @0:-32768 @0:32001 @0:-32000 *5 *6 *7 *8"),
            (std::vector<int>{32000, -32000, 32000, -32000, 32000, -32000, 32000, -32000}));
  EXPECT_TRUE(Runs("*5 32000 ="));
  EXPECT_TRUE(Runs("-32000 *6 ="));
  EXPECT_TRUE(Runs("@0:32001 32000 ="));
  EXPECT_TRUE(Runs("*8 -32000 ="));
  EXPECT_TRUE(Runs("@0:32001 32000 @2:2 ="));  // the values taken one by one
  EXPECT_TRUE(Runs("-32000 *8 @2:2 ="));
}

TEST_F(Interp, EyeReadsSetUsesEyes) {
  struct Case {
    const char* body;
    bool uses;
  };
  const Case cases[] = {{"*500", true}, {"*505", true}, {"*510", true},
                        {"*499", false}, {"*511", false}, {"505", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    w->rob[1].useseyes = 0;
    Body(c.body);
    EXPECT_EQ(w->rob[1].useseyes != 0, c.uses);
  }
}

// ---- the turn ----

TEST_F(Interp, SkippedRobotsStillLoseTheirContactSenses) {
  const int senses[] = {cell::hitup, cell::shup, cell::edge, cell::tpxpos, cell::trefup, cell::trefbody};
  struct Case {
    const char* what;
    const char* dna;
    int16_t wall, corpse;
  };
  const Case cases[] = {
      {"starts with a number", "5 cond start 9 1 store stop end", 0, 0},
      {"wall", "cond start 9 1 store stop end", -1, 0},
      {"corpse", "cond start 9 1 store stop end", 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RobotRec& r = Load(c.dna);
    r.wall = c.wall;
    r.corpse = c.corpse;
    r.mem.fill(0);
    for (int s : senses) r.mem[s] = 3;
    RunAllDna(*w, Workers(*w));
    EXPECT_EQ(r.mem[1], 0);
    for (int s : senses) EXPECT_EQ(r.mem[s], 0) << s;
  }
  // A slot not in use below TopSlot is cleared too.
  w->rob[2].mem[cell::edge] = 1;
  RobotRec& third = Load("cond start 9 1 store stop end", 3);
  RunAllDna(*w, Workers(*w));
  EXPECT_EQ(w->rob[2].mem[cell::edge], 0);
  EXPECT_EQ(third.mem[1], 9);
}

TEST_F(Interp, StaleDnaSizeNeverReadsPastTheArray) {
  RobotRec& r = Load("cond start 4 1 store stop end");
  r.dnasize = 30000;
  r.genes[2] = 25000;  // a stale gene entry past the array
  r.genes[3] = 0;
  RunAllDna(*w, Workers(*w));
  EXPECT_EQ(r.mem[1], 4);
}

TEST(ContactSenses, ClearsExactlyTheEventCells) {
  auto w = testsupport::MakeWorld();
  RobotRec& r = w->rob[1];
  r.mem.fill(7);
  ClearContactSenses(w->rob[1]);
  for (int c = 0; c < kMemCells; ++c) {
    const bool event = (c >= 205 && c <= 208) || (c >= 210 && c <= 214) || (c >= 438 && c <= 448) ||
                       (c >= 456 && c <= 465) || c == 472;
    EXPECT_EQ(r.mem[c], event ? 0 : 7) << c;
  }
}

// ---- watching windows ----

struct WatchHost : testsupport::RecordingHost {
  bool visible = false;
  std::vector<std::string> lines;
  std::vector<std::vector<bool>> draws;
  void ConsoleTextOut(void*, const std::string& line) override { lines.push_back(line); }
  bool GeneActivityVisible() override { return visible; }
  void GeneActivityDraw(const std::vector<bool>& ran) override { draws.push_back(ran); }
};

TEST_F(Interp, GeneActivityAndConsole) {
  WatchHost host;
  w->host = Host::Of(host);
  const char* dna = "cond 1 2 < start stop cond 2 1 < start stop end";
  Load(dna);
  w->FocusRob = 1;
  RunAllDna(*w, Workers(*w));
  EXPECT_TRUE(host.draws.empty());  // window hidden: plain run

  host.visible = true;
  RunAllDna(*w, Workers(*w));
  ASSERT_EQ(host.draws.size(), 1u);
  EXPECT_EQ(host.draws[0], (std::vector<bool>{false, true, false}));
  EXPECT_TRUE(host.lines.empty());

  int console = 0;
  w->rob[1].console = &console;
  host.visible = false;
  RunAllDna(*w, Workers(*w));
  EXPECT_EQ(host.lines, (std::vector<std::string>{"", "robot genes execution: - =not executed", "1 executed", "2 -"}));
  EXPECT_EQ(host.draws.size(), 1u);  // hidden window: not drawn
  host.visible = true;
  RunAllDna(*w, Workers(*w));
  EXPECT_EQ(host.draws.size(), 2u);
  w->host = Host{};
}

}  // namespace

namespace {

// Turns that draw random numbers run up to their first draw on all cores and the
// rest in slot order: the robots and the generator end as they do on one thread,
// wherever the draw stands, whether it runs in this turn, and whatever the genes
// and commands before it leave.
TEST(InterpThreads, TurnsWithDrawsEndAsOnOneThread) {
  const char* dnas[] = {
      // a draw only in the turns of some robots, after a store into the running gene's cell
      ("cond start *50 1 add 50 store stop cond *50 150 > start 7 341 store 20 rnd 53 store *341 54 store stop "
       "cond start *53 2 mult 55 store stop end"),
      // two draws in one body and one more in a later gene
      "cond start 3 rnd 1000 rnd add 56 store *56 57 store stop cond *56 500 < start 50 rnd 58 store stop end",
      "cond start 7 50 store stop cond start *50 1000 rnd add 51 store stop cond start *51 3 mult 52 store stop end",
      "cond start 100 rnd 50 store stop cond start *50 2 mult 51 store stop end",
      "cond 5 rnd 3 > start 1 60 store stop cond start 9 rnd 61 store stop end",  // a draw in a condition
      "cond start 4 5 add 50 store stop end",                                    // no draw at all
      "cond start 1 50 store stop cond start 2 51 store stop cond start 10 rnd 52 store stop end",
  };
  const auto run = [&dnas](int threads) {
    auto w = testsupport::MakeWorld();
    w->Cycle.Threads = threads;
    for (int t = 1; t <= 300; ++t) {
      RobotRec& r = w->rob[t];
      r.inuse = 1;
      r.dna = Build(dnas[(t * 7) % std::size(dnas)]);
      MakeGeneTable(*w, t);
      r.dnasize = static_cast<int16_t>(DnaLength(r.dna));
      r.mem[50] = static_cast<int16_t>(t);
    }
    w->TopSlot = 300;
    for (int cycle = 0; cycle < 3; ++cycle) RunAllDna(*w, Workers(*w));
    std::vector<int> out;
    for (int t = 1; t <= 300; ++t) {
      const RobotRec& r = w->rob[t];
      for (int c = 50; c < 62; ++c) out.push_back(r.mem[c]);
      out.push_back(r.pos);
      out.push_back(r.sp);
    }
    out.push_back(static_cast<int>(w->rng.Next() * 1e6f));
    return out;
  };
  const std::vector<int> one = run(1);
  EXPECT_EQ(run(2), one);
  EXPECT_EQ(run(4), one);
}

}  // namespace
