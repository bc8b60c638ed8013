#include "dna/mutation.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "common/numeric.h"
#include "dna/dna_bookkeeping.h"
#include "support/test_support.h"

namespace {

using testsupport::RecordingHost;

// ---- a compact DNA notation for the tests: numbers for cells, *N for reads ----

const std::map<std::string, DnaUnit>& Words() {
  // The table serves both directions: Parse looks up a word, Text searches for the unit. A unit
  // must therefore have one word only, or Text would print whichever comes last in key order.
  static const std::map<std::string, DnaUnit> words = {
      {"cond", {dk::flow, flw::cond}},     {"start", {dk::flow, flw::start}},  {"stop", {dk::flow, flw::stop}},
      {"end", {dk::flow, flw::end}},       {"store", {dk::command, cmd::store}}, {"nop", {dk::command, cmd::nop}},
      {"add", {dk::command, cmd::add}},    {"sub", {dk::command, cmd::sub}},   {"mult", {dk::command, cmd::mult}},
      {"div", {dk::command, cmd::div}},    {"rnd", {dk::command, cmd::rnd}},   {"inc", {dk::command, cmd::inc}},
      {"dec", {dk::command, cmd::dec}},    {"<", {dk::condition, cnd::lt}},    {">", {dk::condition, cnd::gt}},
      {"=", {dk::condition, cnd::eq}},     {"!=", {dk::condition, cnd::ne}},   {"%=", {dk::condition, cnd::pcteq}},
      {"!%=", {dk::condition, cnd::npcteq}}, {"~=", {dk::condition, cnd::tileq}}, {"!~=", {dk::condition, cnd::ntileq}},
      {">=", {dk::condition, cnd::ge}},    {"<=", {dk::condition, cnd::le}},   {"and", {dk::logic, lgc::and_}},
  };
  return words;
}

Dna Parse(const std::string& text) {
  // Element 0 is a filler, so the first word lands at position 1 and the positions in the expected
  // logs can be counted straight off the text.
  Dna d(1);
  std::istringstream in(text);
  std::string t;
  while (in >> t) {
    // Words go first; what is left must be a number or a star with a number, and std::stoi throws
    // on a misspelt word.
    auto it = Words().find(t);
    if (it != Words().end())
      d.push_back(it->second);
    else if (t[0] == '*')
      d.push_back({dk::memread, static_cast<int16_t>(std::stoi(t.substr(1)))});
    else
      d.push_back({dk::number, static_cast<int16_t>(std::stoi(t))});
  }
  // No end is added here: a text without the word end gives an open DNA, which the length limit
  // test uses to append its own filling.
  return d;
}

// Positions 1 up to the first end, in the notation of Parse.
std::string Text(const Dna& d) {
  std::string out;
  for (size_t i = 1; i < d.size(); ++i) {
    const DnaUnit u = d[i];
    std::string word;
    if (u.kind == dk::number) word = std::to_string(u.value);
    else if (u.kind == dk::memread) word = "*" + std::to_string(u.value);
    else
      for (const auto& [w, unit] : Words())
        if (unit == u) word = w;
    // A unit outside the table prints as its kind and value, so a wrong code shows up in the
    // failure message instead of vanishing from the text.
    if (word.empty()) word = "?" + std::to_string(u.kind) + ":" + std::to_string(u.value);
    out += (out.empty() ? "" : " ") + word;
    // Units behind the first end are not shown, so a comparison of texts says nothing about them.
    if (u == kEndUnit) break;
  }
  return out;
}

// A world with a few named cells and one robot in slot 1, every rate off.
struct MutWorld {
  std::unique_ptr<World> w = testsupport::MakeWorld();
  RecordingHost host;
  MutWorld() {
    w->host = Host::Of(host);
    w->CurSett.MutFactor = 1;
    const std::pair<const char*, int16_t> names[] = {{"up", 1}, {"shoot", 7}, {"nrg", 310}, {"eye5", 505}};
    int i = 1;
    for (auto [name, cellno] : names) w->sysvars.Set(i++, {name, cellno});
    RobotRec& r = rob();
    r.inuse = -1;
    r.MutEnabled = -1;
    r.robcol = 0x808080;
    r.shape = 5;
    SetVars({1, 7, 310, 505});
  }
  RobotRec& rob() { return w->rob[1]; }
  void SetDna(const std::string& text) {
    rob().dna = Parse(text);
    MakeGeneTable(*w, 1);
  }
  void SetVars(std::initializer_list<int16_t> cells) {
    int n = 0;
    for (int16_t c : cells) rob().varlist[++n] = c;
    rob().varcount = static_cast<int16_t>(n);
  }
  void Rate(int index, int32_t value) { rob().mutrates[index] = value; }
  void Seed(uint64_t s) { w->rng.Seed(s); }
  std::string Show() const { return Text(w->rob[1].dna); }
};

// The log as lines; every line must end with CR LF.
std::vector<std::string> LogLines(const std::string& log) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < log.size()) {
    const size_t eol = log.find("\r\n", at);
    EXPECT_NE(eol, std::string::npos) << "unterminated log line: " << log.substr(at);
    // EXPECT_NE does not leave the function. Without this break, npos + 2 would wrap round to 1
    // and the loop could run forever on a log without its line end.
    if (eol == std::string::npos) break;
    lines.push_back(log.substr(at, eol - at));
    at = eol + 2;
  }
  return lines;
}

constexpr uint64_t kSeed = 20240611;

// How the log prints the commands 1..9 and the conditions 1..10.
const char* const kCommandText[] = {"", " store", "", " add", " sub", " mult", " div", " rnd", " inc", " dec"};
// The leading blank belongs to the log text. The index is the code itself, so entry 0 is unused,
// and the empty command entry 2 is nop, which prints nothing.
const char* const kCondText[] = {"", " <", " >", " =", " !=", " %=", " !%=", " ~=", " !~=", " >=", " <="};

// ---- rates ----

TEST(MutationRates, DivisionByTheMultiplier) {
  struct Case {
    int32_t rate;
    float factor;
    int32_t cut, rounded;
  } cases[] = {
      {3, 2, 1, 2},          // 1.5: cut to 1 (always), rounded to 2
      {5, 2, 2, 2},          // 2.5 rounds to the even 2
      {7, 2, 3, 4},          // 3.5 rounds to the even 4
      {0, 1, 0, 0},          {0, 0.0625f, 0, 0},  // never stays never
      {1, 16, 0, 0},         // divided below 1: off for the round
      {24, 16, 1, 2},        {10, 0.0625f, 160, 160},
      {5, 0, 5, 5},          // a multiplier not above 0 counts as 1
      {-4, 1, -4, -4},
  };
  MutWorld m;
  for (const Case& c : cases) {
    m.w->CurSett.MutFactor = c.factor;
    EXPECT_EQ(CutRate(*m.w, c.rate), c.cut) << c.rate << " / " << c.factor;
    EXPECT_EQ(RoundedRate(*m.w, c.rate), c.rounded) << c.rate << " / " << c.factor;
  }
}

// The quotient is rounded half to even but not below 1, so a rate that is on stays on: 4 / 10
// becomes 1, 15 / 10 becomes 2 and 25 / 10 also becomes 2. Rates of 0 or less pass through
// unchanged.
TEST(MutationRates, BirthScalingKeepsNeverAndOn) {
  struct Case {
    int32_t rate;
    int divisor;
    int32_t scaled;
  } cases[] = {{5000, 10, 500}, {4, 10, 1}, {15, 10, 2}, {25, 10, 2}, {0, 10, 0}, {-3, 10, -3}, {77, 1, 77}};
  for (const Case& c : cases) EXPECT_EQ(ScaledRate(c.rate, c.divisor), c.scaled) << c.rate << " / " << c.divisor;
}

// The spread is about a third of the value with a floor of 10: 1000 gives 333, while 0 and -300
// both give 10, so negative values move in small steps.
TEST(MutationRates, MutDeltaSpread) {
  const std::pair<int32_t, int32_t> cases[] = {{30, 10},  {300, 100}, {-300, 10},  {0, 10},
                                               {33, 11},  {1000, 333}, {60000, 32000}, {32000, 10667}};
  for (auto [v, spread] : cases) EXPECT_EQ(MutDeltaSpread(v), spread) << v;
  MutWorld m;
  for (int i = 0; i < 500; ++i) {
    const int32_t d = MutDelta(*m.w, 300);
    ASSERT_GE(d, -100);
    ASSERT_LE(d, 100);
  }
}

TEST(MutationRates, NewCommandIsNeverNopNorTheOldOne) {
  MutWorld m;
  std::map<int, int> seen;
  for (int i = 0; i < 2000; ++i) {
    // The old command runs through all nine codes, nop included. Leaving out nop, eight codes can
    // come back, and the count of distinct results at the end checks that none of them is
    // unreachable.
    const int16_t old = static_cast<int16_t>(1 + i % 9);
    const int16_t c = NewCommand(*m.w, old);
    ASSERT_GE(c, 1);
    ASSERT_LE(c, 9);
    ASSERT_NE(c, cmd::nop);
    ASSERT_NE(c, old);
    seen[c]++;
  }
  EXPECT_EQ(seen.size(), 8u);
}

// ---- the round ----

TEST(MutateDna, OffRobotIsUntouched) {
  MutWorld m;
  m.SetDna("cond *505 0 > start 5 1 store stop end");
  // Every rate is at its most eager, so the disabled flag alone has to stop the round. The
  // unchanged generator state shows that it stops before any draw, and the kept log that it stops
  // before the log is cleared.
  for (int k = 0; k < mr::kCount; ++k) m.Rate(k, 1);
  m.rob().MutEnabled = 0;
  m.rob().mutlog = "Changed val at pos 3 from 1 to 2\r\n";
  m.Seed(kSeed);
  const std::string before = m.Show();
  MutateDna(*m.w, 1);
  EXPECT_EQ(m.Show(), before);
  EXPECT_EQ(m.rob().mutlog, "Changed val at pos 3 from 1 to 2\r\n");
  EXPECT_EQ(m.host.yields, 0);
  Rng fresh(kSeed);
  EXPECT_EQ(m.w->rng.State(0), fresh.State(0));
}

TEST(MutateDna, RatesOfZeroNeverMutate) {
  struct Case {
    float factor;
    int divisor;
  } cases[] = {{1, 1}, {16, 1}, {0.0625f, 1}, {16, 10}};
  // Neither a small multiplier, which raises rates, nor the birth divisor with its floor of 1 may
  // turn a 0 into a live rate.
  for (const Case& c : cases) {
    MutWorld m;
    m.w->CurSett.MutFactor = c.factor;
    m.SetDna("cond *505 0 > start 5 *310 add 1 store stop cond 3 2 = start 7 store stop end");
    // The log and newmuts belong to one round and are reset by it, while mutcount is a running
    // total and must still be 4 afterwards.
    m.rob().mutlog = "old";
    m.rob().mutcount = 4;
    m.Seed(kSeed);
    const std::string before = m.Show();
    for (int round = 0; round < 50; ++round) MutateDna(*m.w, 1, c.divisor);
    EXPECT_EQ(m.Show(), before);
    EXPECT_EQ(m.rob().mutlog, "");
    EXPECT_EQ(MutationLog(*m.w, 1), "No mutations");
    EXPECT_EQ(m.rob().newmuts, 0);
    EXPECT_EQ(m.rob().mutcount, 4);
    EXPECT_EQ(m.rob().robcol, 0x808080);
    EXPECT_EQ(m.rob().varcount, 4);
    for (int k = 0; k < mr::kCount; ++k) EXPECT_EQ(m.rob().mutrates[k], 0);
    EXPECT_EQ(m.host.yields, 50);
    // Operators that are off draw nothing: only the shape's one draw per round.
    Rng ref(kSeed);
    for (int round = 0; round < 50; ++round) ref.Next();
    EXPECT_EQ(m.w->rng.State(0), ref.State(0));
    EXPECT_EQ(m.w->rng.State(1), ref.State(1));
  }
}

TEST(MutateDna, ValuesChangeByABellDrawAndSaturate) {
  MutWorld m;
  m.SetDna("cond *505 30 > start 2000 *310 add 1 store stop end");
  m.Rate(mr::Value, 1);
  m.Seed(kSeed);
  // The replay takes a hit draw and then a bell draw for each plain number. The spreads are the
  // thirds of the values: 30 / 3 = 10 and 2000 / 3 rounded to 667. The 1 before store is an
  // address, so it neither changes nor costs a draw.
  Rng ref(kSeed);
  Random(ref, 1, 1);
  const int a = 30 + BellRandom(ref, -10, 10);
  Random(ref, 1, 1);
  const int b = 2000 + BellRandom(ref, -667, 667);
  MutateDna(*m.w, 1);
  EXPECT_EQ(m.Show(), "cond *505 " + std::to_string(a) + " > start " + std::to_string(b) + " *310 add 1 store stop end");
  EXPECT_EQ(LogLines(m.rob().mutlog),
            (std::vector<std::string>{"Changed val at pos 3 from 30 to " + std::to_string(a),
                                      "Changed val at pos 6 from 2000 to " + std::to_string(b)}));
  EXPECT_EQ(m.rob().newmuts, 2);
  EXPECT_EQ(m.rob().mutcount, 2);
  // Then the skin (three draws), two steps of the colour from grey (three each) and
  // the shape's one draw.
  for (int i = 0; i < 3 + 2 * 3 + 1; ++i) ref.Next();
  EXPECT_EQ(m.w->rng.State(0), ref.State(0));
  EXPECT_EQ(m.host.yields, 1);

  // Near the limits: a seed whose draw pushes past 32000 (or -32000) gives the limit.
  const std::pair<int16_t, int16_t> edges[] = {{31990, 32000}, {-31999, -32000}};
  for (auto [value, limit] : edges) {
    for (uint64_t seed = 1;; ++seed) {
      Rng probe(seed);
      Random(probe, 1, 1);
      // The value 31990 has a spread of 10663 and needs a change above 10; -31999 has the smallest
      // spread, 10, and needs one below -1. Both turn up within a few seeds, and the bound of 1000
      // makes a search that finds nothing fail instead of running on.
      const int32_t spread = MutDeltaSpread(value);
      const int32_t delta = BellRandom(probe, -spread, spread);
      if (value + delta > 32000 || value + delta < -32000) {
        MutWorld e;
        e.SetDna("cond start " + std::to_string(value) + " stop end");
        e.Rate(mr::Value, 1);
        e.Seed(seed);
        MutateDna(*e.w, 1);
        EXPECT_EQ(e.Show(), "cond start " + std::to_string(limit) + " stop end");
        break;
      }
      ASSERT_LT(seed, 1000u);
    }
  }
}

TEST(MutateDna, VarsChangeReadsAndStoreAddressesOnly) {
  MutWorld m;
  m.w->CurSett.MutFactor = 1;
  m.SetDna("cond *505 0 > start 5 *310 add store 7 store stop end");
  m.Rate(mr::Var, 1);
  m.Seed(kSeed);
  // Names and cells share the index of the robot's variable list, so one pick predicts the new
  // unit, its log line and the added name together.
  const std::string names[] = {"", ".up", ".shoot", ".nrg", ".eye5"};
  const int16_t cells[] = {0, 1, 7, 310, 505};
  Rng ref(kSeed);
  int pick[3];
  // An address costs two draws, the hit and the pick from the four listed cells. The pick may be
  // the cell already there; it is still written and logged as a change.
  for (int& p : pick) {
    Random(ref, 1, 1);
    p = Random(ref, 1, 4);
  }
  MutateDna(*m.w, 1);
  // *505 at 2, *310 at 7 and the 7 before store at 10 are addresses; "add store" is not.
  EXPECT_EQ(m.Show(), "cond *" + std::to_string(cells[pick[0]]) + " 0 > start 5 *" + std::to_string(cells[pick[1]]) +
                         " add store " + std::to_string(cells[pick[2]]) + " store stop end");
  EXPECT_EQ(LogLines(m.rob().mutlog),
            (std::vector<std::string>{"Changed var from .eye5 to " + names[pick[0]] + " at pos 2",
                                      "Changed var from .nrg to " + names[pick[1]] + " at pos 7",
                                      "Changed var from .shoot to " + names[pick[2]] + " at pos 10"}));
  EXPECT_EQ(m.w->MutRemovedVars, " .eye5 .nrg .shoot");
  EXPECT_EQ(m.w->MutAddedVars, " " + names[pick[0]] + " " + names[pick[1]] + " " + names[pick[2]]);
}

TEST(MutateDna, CommandsAndConditionsChange) {
  MutWorld m;
  m.SetDna("cond *505 0 > start 5 *310 add 1 store stop end");
  m.Rate(mr::Instr, 1);
  m.Rate(mr::Cond, 1);
  m.Seed(kSeed);
  Rng ref(kSeed);
  // Replays a rejection loop: codes are drawn until one is neither nop (2) nor the old command, so
  // the number of draws varies and has to be followed exactly for later picks to agree.
  auto newCommand = [&](int old) {
    Random(ref, 1, 1);
    int c;
    do c = Random(ref, 1, 9);
    while (c == 2 || c == old);
    return c;
  };
  const int c1 = newCommand(cmd::add);
  const int c2 = newCommand(cmd::store);
  Random(ref, 1, 1);
  // Commands are replayed before conditions because the round handles them in that order, although
  // the condition stands earlier in the DNA. A changed condition comes from the first six codes
  // only and may equal the old one, so there is no second draw.
  const int cond = Random(ref, 1, 6);
  MutateDna(*m.w, 1);
  EXPECT_EQ(m.rob().dna[8], (DnaUnit{dk::command, static_cast<int16_t>(c1)}));
  EXPECT_EQ(m.rob().dna[10], (DnaUnit{dk::command, static_cast<int16_t>(c2)}));
  EXPECT_EQ(m.rob().dna[4], (DnaUnit{dk::condition, static_cast<int16_t>(cond)}));
  EXPECT_EQ(LogLines(m.rob().mutlog),
            (std::vector<std::string>{"Changed instr at pos 8 from add to" + std::string(kCommandText[c1]),
                                      "Changed instr at pos 10 from store to" + std::string(kCommandText[c2]),
                                      "Changed cond at pos 4 from  > to " + std::string(kCondText[cond])}));
  EXPECT_EQ(m.rob().newmuts, 3);
}

TEST(MutateDna, DeleteValuesSkipsTheInstructionThatMovedUp) {
  MutWorld m;
  m.SetDna("cond 1 2 < start 5 *310 add 1 store stop end");
  m.Rate(mr::DelValue, 1);
  MutateDna(*m.w, 1);
  // 5 goes, *310 moves into its place unexamined; add goes, 1 moves up; store goes.
  EXPECT_EQ(m.Show(), "cond 1 2 < start *310 1 stop end");
  // The log prints the stored value whatever the kind of unit: the 3 is the code of add and the 1
  // the code of store. After the first deletion add stands at 7, and after the second store stands
  // at 8, just where the scan goes next.
  EXPECT_EQ(LogLines(m.rob().mutlog),
            (std::vector<std::string>{"Deleted value 5 at pos 6", "Deleted value 3 at pos 7", "Deleted value 1 at pos 8"}));
  EXPECT_EQ(m.rob().newmuts, 3);
}

TEST(MutateDna, GenesDuplicateAndErase) {
  {
    MutWorld m;
    m.SetDna("cond 1 2 < start 3 4 add stop end");
    // A single gene also makes the choice of the gene to copy certain, so no seed is needed.
    m.rob().genecount = 0;  // keeps the split, which shares the duplication rate, out of it
    m.Rate(mr::DupGene, 1);
    MutateDna(*m.w, 1);
    EXPECT_EQ(m.Show(), "cond 1 2 < start 3 4 add stop cond 1 2 < start 3 4 add stop end");
    EXPECT_EQ(m.rob().mutlog, "Duplicated random gene\r\n");
  }
  {
    MutWorld m;
    const std::string genes[] = {"cond 1 1 = start 11 stop", "cond 2 2 = start 22 stop", "cond 3 3 = start 33 stop"};
    m.SetDna(genes[0] + " " + genes[1] + " " + genes[2] + " end");
    m.Rate(mr::EraseGene, 1);
    m.Seed(kSeed);
    Rng ref(kSeed);
    // The replay takes the gene's number straight away, with no hit draw before it as the value
    // and command tests have.
    const int k = Random(ref, 1, 3);
    MutateDna(*m.w, 1);
    std::string expect;
    for (int g = 1; g <= 3; ++g)
      if (g != k) expect += genes[g - 1] + " ";
    EXPECT_EQ(m.Show(), expect + "end");
    EXPECT_EQ(m.rob().mutlog, "Gene " + std::to_string(k) + " randomly deleted\r\n");
  }
}

TEST(MutateDna, SplitUsesTheRoundedRateAndTheOldGeneCount) {
  // Rate 1 with the multiplier 1.5: cut to 0 (no duplication), rounded to 1 (split).
  MutWorld m;
  m.w->CurSett.MutFactor = 1.5f;
  m.SetDna("cond start 5 6 stop end");
  // The split goes ahead when a draw from 1 to genecount gives 1. With one gene that is certain,
  // so the outcome does not depend on the generator.
  ASSERT_EQ(m.rob().genecount, 1);
  m.Rate(mr::DupGene, 1);
  MutateDna(*m.w, 1);
  EXPECT_EQ(m.Show(), "cond start stop cond start 5 6 stop end");
  EXPECT_EQ(m.rob().mutlog, "Random gene split at pos 5\r\n");

  MutWorld none;  // no gene table yet: Random(1, 0) is never 1
  none.w->CurSett.MutFactor = 1.5f;
  none.SetDna("cond start 5 6 stop end");
  none.rob().genecount = 0;
  none.Rate(mr::DupGene, 1);
  MutateDna(*none.w, 1);
  EXPECT_EQ(none.Show(), "cond start 5 6 stop end");
}

TEST(MutateDna, ConditionsDuplicateUpToFive) {
  MutWorld m;
  m.SetDna("cond *505 0 > start stop end");
  m.Rate(mr::DupCond, 1);
  MutateDna(*m.w, 1);
  // A copy of three units puts a new condition three places further on, where the scan meets it
  // and copies it again: 4, 7, 10, 13. It ends when the gene holds five conditions, not for want
  // of hits.
  EXPECT_EQ(m.Show(), "cond *505 0 > *505 0 > *505 0 > *505 0 > *505 0 > start stop end");
  EXPECT_EQ(LogLines(m.rob().mutlog),
            (std::vector<std::string>{"Condition .eye5  0  >, duplicated at pos 4",
                                      "Condition .eye5  0  >, duplicated at pos 7",
                                      "Condition .eye5  0  >, duplicated at pos 10",
                                      "Condition .eye5  0  >, duplicated at pos 13"}));

  // A gene that has five conditions gets neither a duplicated nor an inserted one.
  const std::string full = "cond 1 1 = 2 2 = 3 3 = 4 4 = 5 5 = start stop end";
  MutWorld f;
  f.SetDna(full);
  f.Rate(mr::DupCond, 1);
  f.Rate(mr::InsCond, 1);
  MutateDna(*f.w, 1);
  EXPECT_EQ(f.Show(), full);
  EXPECT_EQ(f.rob().mutlog, "");
}

TEST(MutateDna, ConditionsAtTheStartOfTheDnaTakeNoOperandFromBeforeIt) {
  // Element 0 is not an instruction: if it were read, 999 would turn up.
  {
    MutWorld m;
    m.rob().dna = Parse("> end");
    // A recognisable number in the filler element makes a read one place too far visible in the
    // DNA or the log.
    m.rob().dna[0] = {dk::number, 999};
    m.Rate(mr::DupCond, 1);
    MutateDna(*m.w, 1);
    EXPECT_EQ(m.Show(), "> > > > > > > > > > > > > end");
    const auto lines = LogLines(m.rob().mutlog);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "Condition    >, duplicated at pos 1");
    // At position 2 one unit lies before the condition, the first >, and it is taken as an operand
    // although it is a condition itself. The 2 in the log is its code.
    EXPECT_EQ(lines[1], "Condition   2  >, duplicated at pos 2");
  }
  {
    MutWorld m;
    m.rob().dna = Parse("> 5 < end");
    // Here the filler is a read, so taking it as an operand would also show up among the removed
    // variables checked below.
    m.rob().dna[0] = {dk::memread, 999};
    m.Rate(mr::EraseCond, 1);
    MutateDna(*m.w, 1);
    EXPECT_EQ(m.Show(), "end");
    // Once the > is gone, 5 and < slide to positions 1 and 2. The scan has moved on to 2 and so
    // finds the <, whose single operand makes the range 1 through 2.
    EXPECT_EQ(LogLines(m.rob().mutlog), (std::vector<std::string>{"Condition   > erased at pos 1 through 1",
                                                                   "Condition  5  < erased at pos 1 through 2"}));
    EXPECT_EQ(m.w->MutRemovedVars, "");
  }
  {
    // Operands stop at a flow word: a condition right after cond never takes the cond with it.
    MutWorld m;
    m.SetDna("cond 5 > start stop end");
    m.Rate(mr::EraseCond, 1);
    MutateDna(*m.w, 1);
    EXPECT_EQ(m.Show(), "cond start stop end");
  }
}

TEST(MutateDna, EraseConditionLogAndTheSkippedNeighbour) {
  MutWorld m;
  m.SetDna("cond *505 0 > *310 5 < start stop end");
  m.Rate(mr::EraseCond, 1);
  MutateDna(*m.w, 1);
  // The scan goes on one place after the erased condition, past the next one.
  EXPECT_EQ(m.Show(), "cond *310 5 < start stop end");
  // The second condition's < slides from 7 to 4, the place just handled, and the scan continues at
  // 5. That is why one condition survives a rate of 1.
  EXPECT_EQ(m.rob().mutlog, "Condition .eye5 0  > erased at pos 2 through 4\r\n");
  EXPECT_EQ(m.w->MutRemovedVars, " .eye5");
}

TEST(MutateDna, InsertedConditionsFollowTheOperandWeights) {
  // Which kind each operand takes is forced by the weights the sliders set.
  enum Kind { VarRead, CellRead, Number };
  struct Case {
    std::array<int16_t, 3> sliders;
    Kind first, second;
  } cases[] = {
      {{99, 0, 99}, VarRead, Number},
      {{0, 0, 0}, Number, CellRead},
      {{99, 0, 0}, VarRead, VarRead},
      {{0, 99, 0}, CellRead, CellRead},
  };
  const int16_t vars[] = {0, 1, 7, 310, 505};
  for (const Case& c : cases) {
    MutWorld m;
    m.w->CurSett.CondOperandWeights = c.sliders;
    m.SetDna("cond start stop end");
    m.Rate(mr::InsCond, 1);
    m.Seed(kSeed);
    Rng ref(kSeed);
    Random(ref, 1, 1);
    DnaUnit a{}, b{};
    Random(ref, 1, 99);
    if (c.first == VarRead) a = {dk::memread, vars[Random(ref, 1, 4)]};
    if (c.first == CellRead) a = {dk::memread, static_cast<int16_t>(Random(ref, 1, 999))};
    if (c.first == Number) {
      const bool wide = Random(ref, 1, 10) > 8;
      a = {dk::number, static_cast<int16_t>(wide ? Random(ref, -10000, 10000) : Random(ref, -100, 100))};
    }
    Random(ref, 1, 99);
    if (c.second == Number) b = {dk::number, static_cast<int16_t>(Random(ref, -1000, 1000))};
    if (c.second == CellRead) b = {dk::memread, static_cast<int16_t>(Random(ref, 1, 999))};
    if (c.second == VarRead) b = {dk::memread, vars[Random(ref, 1, 4)]};
    const DnaUnit cond{dk::condition, static_cast<int16_t>(Random(ref, 1, 10))};

    MutateDna(*m.w, 1);
    Dna expect = Parse("cond 0 0 < start stop end");
    expect[2] = a;
    expect[3] = b;
    expect[4] = cond;
    EXPECT_EQ(m.Show(), Text(expect));
    const auto lines = LogLines(m.rob().mutlog);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Condition inserted at pos 2 through 4");
    EXPECT_EQ(lines[1].rfind("new condition = ", 0), 0u);
    EXPECT_EQ(m.rob().newmuts, 1);
  }
}

TEST(MutateDna, InsertedConditionLogText) {
  // Sliders that give a var-list read and a number; the var list holds only .up.
  MutWorld m;
  m.w->CurSett.CondOperandWeights = {99, 0, 99};
  m.SetVars({1});
  m.SetDna("cond start stop end");
  m.Rate(mr::InsCond, 1);
  m.Seed(kSeed);
  MutateDna(*m.w, 1);
  const Dna& d = m.rob().dna;
  EXPECT_EQ(m.rob().mutlog, "Condition inserted at pos 2 through 4\r\nnew condition = *.up " +
                                std::to_string(d[3].value) + " " + (kCondText[d[4].value] + 1) + "\r\n");
  EXPECT_EQ(m.w->MutAddedVars, " *.up");
}

TEST(MutateDna, InstructionsDuplicateWithTheirOperands) {
  MutWorld m;
  m.SetDna("cond start 5 *310 add stop end");
  m.Rate(mr::DupInstr, 1);
  MutateDna(*m.w, 1);
  // The copy lies behind the end position of the start, so it is not copied again.
  EXPECT_EQ(m.Show(), "cond start 5 *310 add 5 *310 add stop end");
  // The position logged is where the copy begins: the original fills 3 to 5, the copy starts at 6.
  EXPECT_EQ(m.rob().mutlog, "Duplicated instr  5 .nrg  add at pos 6\r\n");

  MutWorld first;  // a command at position 1 has no operands
  first.rob().dna = Parse("add end");
  first.rob().dna[0] = {dk::number, 999};
  first.Rate(mr::DupInstr, 1);
  MutateDna(*first.w, 1);
  EXPECT_EQ(first.Show(), "add add end");
  EXPECT_EQ(first.rob().mutlog, "Duplicated instr    add at pos 2\r\n");
}

TEST(MutateDna, InstructionsAndValuesAreInsertedIntoBodies) {
  {
    MutWorld m;
    m.SetDna("cond 1 2 < start 5 stop end");
    m.Rate(mr::InsInstr, 1);
    m.Seed(kSeed);
    Rng ref(kSeed);
    int codes[2];
    for (int& c : codes) {
      Random(ref, 1, 1);
      // Unlike a changed command, an inserted one may be nop. Its log text is then empty, leaving
      // two commas side by side.
      c = Random(ref, 1, 9);
    }
    MutateDna(*m.w, 1);
    // Each insertion pushes the 5 one place on; the range ends at the stop's old place.
    Dna want = Parse("cond 1 2 < start nop nop 5 stop end");
    want[6].value = static_cast<int16_t>(codes[0]);
    want[7].value = static_cast<int16_t>(codes[1]);
    EXPECT_EQ(m.Show(), Text(want));
    EXPECT_EQ(LogLines(m.rob().mutlog),
              (std::vector<std::string>{"Inserted instr," + std::string(kCommandText[codes[0]]) + ", at pos 6",
                                        "Inserted instr," + std::string(kCommandText[codes[1]]) + ", at pos 7"}));
  }
  {
    MutWorld m;
    m.SetDna("cond start 5 stop end");
    m.Rate(mr::InsValue, 1);
    m.Seed(kSeed);
    Rng ref(kSeed);
    std::vector<std::string> expect;
    std::vector<DnaUnit> units;
    // The start is at 2 and the stop at 4, so places 3 and 4 each get an insertion. A draw of 1
    // from two gives a read of a cell up to 1000, a draw of 2 a number within 10000 either way.
    for (int q = 3; q <= 4; ++q) {
      Random(ref, 1, 1);
      if (Random(ref, 1, 2) == 1) {
        const int16_t cellno = static_cast<int16_t>(Random(ref, 1, 1000));
        units.push_back({dk::memread, cellno});
        expect.push_back("Inserted label, * " + std::to_string(cellno) + " , at pos " + std::to_string(q));
      } else {
        const int16_t v = static_cast<int16_t>(BellRandom(ref, -10000, 10000));
        units.push_back({dk::number, v});
        // Numbers that are not negative get an extra blank where the minus sign would stand.
        expect.push_back("Inserted value, " + std::string(v >= 0 ? " " : "") + std::to_string(v) + " , at pos " +
                         std::to_string(q));
      }
    }
    MutateDna(*m.w, 1);
    Dna want = Parse("cond start 0 0 5 stop end");
    want[3] = units[0];
    want[4] = units[1];
    EXPECT_EQ(m.Show(), Text(want));
    EXPECT_EQ(LogLines(m.rob().mutlog), expect);
  }
}

TEST(MutateDna, NewVariableExtendsTheVarList) {
  MutWorld m;
  m.SetDna("cond start stop end");
  m.SetVars({1, 7, 310});
  m.Rate(mr::NewVar, 1);
  m.Seed(kSeed);
  Rng ref(kSeed);
  Random(ref, 1, 1);
  const int16_t listed[] = {0, 1, 7, 310};
  int cand = 1;  // cell 1 is tried first, and it is listed
  // While the candidate is already listed, a listed cell is picked and shifted by up to 10, then
  // held within 1 and 1000. Here that happens at least once, because the first candidate, cell 1,
  // is taken.
  while (cand == 1 || cand == 7 || cand == 310) {
    const int base = listed[Random(ref, 1, 3)];
    cand = std::clamp(base + Random(ref, -10, 10), 1, 1000);
  }
  MutateDna(*m.w, 1);
  EXPECT_EQ(m.rob().varcount, 4);
  EXPECT_EQ(m.rob().varlist[4], cand);
  EXPECT_EQ(m.rob().mutlog, "");  // neither logged nor counted
  EXPECT_EQ(m.rob().newmuts, 0);

  MutWorld empty;
  empty.SetDna("cond start stop end");
  // With an empty list the first candidate is free, so cell 1 is entered without any pick from a
  // list that has no entries.
  empty.SetVars({});
  empty.Rate(mr::NewVar, 1);
  MutateDna(*empty.w, 1);
  EXPECT_EQ(empty.rob().varcount, 1);
  EXPECT_EQ(empty.rob().varlist[1], 1);
}

// ---- limits ----

TEST(MutateDna, GrowthStopsAtTheTableLimits) {
  {
    // A DNA of kMaxDnaLength instructions, end included, does not grow.
    MutWorld m;
    Dna d = Parse("cond start");
    while (static_cast<int>(d.size()) < kMaxDnaLength - 1) d.push_back({dk::number, 5});
    d.push_back({dk::flow, flw::stop});
    d.push_back(kEndUnit);
    ASSERT_EQ(DnaEndPos(d), kMaxDnaLength);
    m.rob().dna = d;
    m.rob().genecount = 1;  // lets the split run
    for (int k : {mr::InsValue, mr::InsInstr, mr::DupInstr, mr::DupGene, mr::InsCond}) m.Rate(k, 1);
    MutateDna(*m.w, 1);
    EXPECT_EQ(m.rob().dna, d);
    EXPECT_EQ(m.rob().mutlog, "");
  }
  {
    // A thousand genes: neither a duplicated nor a split gene is added.
    MutWorld m;
    std::string text;
    for (int g = 0; g < kMaxGenes; ++g) text += "cond start 5 6 stop ";
    m.SetDna(text + "end");
    ASSERT_EQ(m.rob().genecount, kMaxGenes);
    // The table now understates the genes, so the limit has to be noticed without relying on this
    // count.
    m.rob().genecount = 1;  // lets the split run
    m.Rate(mr::DupGene, 1);
    const Dna before = m.rob().dna;
    MutateDna(*m.w, 1);
    EXPECT_EQ(m.rob().dna, before);
    EXPECT_EQ(m.rob().mutlog, "");
  }
  {
    // A full var list takes no new cell.
    MutWorld m;
    m.SetDna("cond start stop end");
    // The listed cells stay within 1 to 500, so free cells above 500 remain and only the full list
    // can refuse a new one.
    for (int i = 1; i <= kMaxVars; ++i) m.rob().varlist[i] = static_cast<int16_t>(i % 500 + 1);
    m.rob().varcount = kMaxVars;
    m.Rate(mr::NewVar, 1);
    MutateDna(*m.w, 1);
    EXPECT_EQ(m.rob().varcount, kMaxVars);
  }
}

TEST(MutateDna, BirthScalingMutatesMoreOftenAndKeepsTheStoredRates) {
  MutWorld m;
  m.SetDna("cond start 10 20 30 stop end");
  m.Rate(mr::Value, 4);  // one in 4, one in 1 after the division by 10
  MutateDna(*m.w, 1, 10);
  // The rate 4 / 10 is raised to 1, so all three numbers change in one round. The division applies
  // to the round alone, which is why the stored rate is still 4.
  EXPECT_EQ(m.rob().newmuts, 3);
  EXPECT_EQ(m.rob().mutrates[mr::Value], 4);
  for (int k = 0; k < mr::kCount; ++k)
    if (k != mr::Value) {
      EXPECT_EQ(m.rob().mutrates[k], 0) << k;
    }
}

// ---- rates, colour, skin and shape ----

TEST(MutateRates, DriftKeepsZerosAndTheRange) {
  MutWorld m;
  // The starting values include both limits, 1 and 32000, so a step outwards has to be held back,
  // and several zeros, which must never wake up.
  const int32_t start[mr::kCount] = {1, 0, 5, 32000, 1, 0, 100, 7, 0, 2, 3, 31000, 0, 9, 1000};
  for (int k = 0; k < mr::kCount; ++k) m.Rate(k, start[k]);
  bool moved = false;
  for (int i = 0; i < 300; ++i) {
    // The drift may alter its own rate as well, so it is set again before each call.
    m.Rate(mr::Rates, 1);  // keep the drift on every time
    MutateRates(*m.w, 1);
    for (int k = 1; k < mr::kCount; ++k) {
      const int32_t v = m.rob().mutrates[k];
      if (start[k] == 0) {
        ASSERT_EQ(v, 0) << k;
      } else {
        ASSERT_GE(v, 1) << k;
        ASSERT_LE(v, 32000) << k;
      }
      // Without this flag a drift that did nothing would pass all the range checks.
      moved |= v != start[k];
    }
  }
  EXPECT_TRUE(moved);

  MutWorld off;
  for (int k = 1; k < mr::kCount; ++k) off.Rate(k, 50);
  for (int i = 0; i < 100; ++i) MutateRates(*off.w, 1);
  for (int k = 1; k < mr::kCount; ++k) EXPECT_EQ(off.rob().mutrates[k], 50);
}

TEST(MutateColor, WalksUntilBrightEnough) {
  const int32_t colours[] = {0, 0xFFFFFF, 0x808080, 0x0000FF, 0x141414};
  for (int32_t col : colours) {
    MutWorld m;
    m.rob().robcol = col;
    for (int i = 0; i < 200; ++i) {
      const int32_t before = m.rob().robcol;
      MutateColor(*m.w, 1);
      const int32_t after = m.rob().robcol;
      int sum = 0;
      for (int shift : {0, 8, 16}) {
        const int was = (before >> shift) & 0xFF, now = (after >> shift) & 0xFF;
        sum += now;
        // From grey the channel sum is at least 384 - 60 = 324 after one step, so the walk ends
        // there and the channels differ by exactly 20. Dark starts such as 0x141414, with a sum of
        // 60, may need several steps.
        if (i == 0 && col == 0x808080) {
          ASSERT_EQ(std::abs(now - was), 20);  // one step from grey suffices
        }
      }
      ASSERT_GT(sum, 150);
      ASSERT_EQ(after & ~0xFFFFFF, 0);
    }
  }
}

TEST(MutateSkin, OnePointMovesWithinItsLimits) {
  MutWorld m;
  // The skin is four pairs. The first value of a pair is limited to 60 either way, and starting on
  // the limit tests the clamp from the first round.
  for (int i = 0; i < 8; ++i) m.rob().Skin[i] = (i % 2 == 0) ? 60 : 100;
  for (int round = 0; round < 100; ++round) {
    const auto before = m.rob().Skin;
    MutateSkin(*m.w, 1);
    int changed = 0;
    for (int p = 0; p < 4; ++p) {
      const int dl = m.rob().Skin[2 * p] - before[2 * p];
      const int da = m.rob().Skin[2 * p + 1] - before[2 * p + 1];
      ASSERT_GE(m.rob().Skin[2 * p], -60);
      ASSERT_LE(m.rob().Skin[2 * p], 60);
      if (da != 0) {
        ++changed;
        ASSERT_TRUE(da == 63 || da == -63);
        // As 60 is five steps of 12, the value moves a full step or, when pushed outwards at its
        // limit, not at all; a partial step cannot occur.
        ASSERT_TRUE(dl == 12 || dl == -12 || dl == 0);
      } else {
        ASSERT_EQ(dl, 0);
      }
    }
    ASSERT_EQ(changed, 1);
    for (int i = 8; i < kSkinSlots; ++i) ASSERT_EQ(m.rob().Skin[i], 0);
  }
}

TEST(MutateShape, RarelyAndWithinTwoToTen) {
  uint64_t rare = 0, common = 0;
  for (uint64_t seed = 1; !rare || !common; ++seed) {
    // A shape changes when its first draw, scaled to 100, is below 0.1, about one seed in a
    // thousand. The search keeps one seed of each sort, and its bound makes a failure of the
    // search visible.
    Rng probe(seed);
    (static_cast<double>(probe.Next() * 100.0f) < 0.1 ? rare : common) = seed;
    ASSERT_LT(seed, 100000u);
  }
  MutWorld m;
  m.Seed(common);
  MutateShape(*m.w, 1, 50);
  EXPECT_EQ(m.rob().shape, 5);
  Rng one(common);
  one.Next();
  EXPECT_EQ(m.w->rng.State(0), one.State(0));

  MutWorld r;
  r.Seed(rare);
  Rng ref(rare);
  ref.Next();
  int shape = 5;
  // A draw times 3, cut to 0, 1 or 2 and lowered by 1, gives a step of -1, 0 or 1. The clamp
  // applies after every step, not once at the end, so a walk that touches a limit turns back from
  // it.
  for (int i = 0; i < 50; ++i) shape = std::clamp(shape + static_cast<int>(ref.Next() * 3.0f) - 1, 2, 10);
  MutateShape(*r.w, 1, 50);
  EXPECT_EQ(r.rob().shape, shape);
}

// ---- many rounds ----

// The grammar the operators keep: genes of cond, operands and conditions, start, a
// body without flow words, stop; then end. Kinds and codes stay valid.
void ExpectWellFormed(const Dna& d) {
  const int end = DnaEndPos(d);
  ASSERT_GE(end, 1);
  ASSERT_EQ(d[end], kEndUnit);
  ASSERT_LE(end, kMaxDnaLength);
  enum { Between, Conds, Body } state = Between;
  for (int i = 1; i < end; ++i) {
    const DnaUnit u = d[i];
    ASSERT_LE(u.kind, dk::logic) << i;
    if (u.kind == dk::command) {
      ASSERT_TRUE(u.value >= 1 && u.value <= cmd::kCount) << i;
    }
    if (u.kind == dk::condition) {
      ASSERT_TRUE(u.value >= 1 && u.value <= cnd::kCount) << i;
    }
    if (u.kind != dk::flow) {
      // Between genes only a cond may stand. Inside a condition block or a body other instructions
      // pass whatever their kind, since only the order of the flow words is enforced.
      ASSERT_NE(state, Between) << "stray instruction at " << i << ": " << Text(d);
      continue;
    }
    switch (u.value) {
      case flw::cond: ASSERT_EQ(state, Between) << i << ": " << Text(d); state = Conds; break;
      case flw::start: ASSERT_EQ(state, Conds) << i << ": " << Text(d); state = Body; break;
      case flw::stop: ASSERT_EQ(state, Body) << i << ": " << Text(d); state = Between; break;
      default: FAIL() << "flow word " << u.value << " at " << i;
    }
  }
  ASSERT_EQ(state, Between);
}

TEST(MutateDna, ManyRoundsKeepTheDnaWellFormed) {
  MutWorld m;
  m.SetDna(
      "cond *505 0 = start 25 5 store 8 1 store stop "
      "cond *505 0 > *506 0 = start 15 1 store stop "
      "cond *505 35 > and *506 0 = start -1 7 store *310 9000 > stop "
      "cond *310 9000 > start 50 300 store stop end");
  // Growth and loss about in balance, so the DNA stays small enough to walk often.
  for (int k = 1; k < mr::kCount; ++k) m.Rate(k, 60);
  for (int k : {mr::DelValue, mr::EraseCond}) m.Rate(k, 10);
  m.Rate(mr::EraseGene, 20);
  // The drift is off so that this balance of growth and loss holds for all the rounds.
  m.Rate(mr::Rates, 0);
  m.Seed(kSeed);
  int total = 0;
  for (int round = 0; round < 400; ++round) {
    MutateDna(*m.w, 1);
    // The operators move and add genes, and the next round's split reads genecount, so the table
    // is brought up to date in between.
    MakeGeneTable(*m.w, 1);
    total += m.rob().newmuts;
    ASSERT_NO_FATAL_FAILURE(ExpectWellFormed(m.rob().dna)) << "round " << round;
    // Called for its check that the log lines end properly; the lines themselves are not needed.
    LogLines(m.rob().mutlog);
    // Counting and logging have to go together. A new variable does neither, so a round with
    // nothing else still satisfies this.
    ASSERT_EQ(m.rob().newmuts == 0, m.rob().mutlog.empty());
    ASSERT_LE(m.rob().varcount, kMaxVars);
  }
  EXPECT_GT(total, 100);
  // The running total stops at 32767 instead of wrapping round.
  EXPECT_EQ(m.rob().mutcount, std::min(total, 32767));
  EXPECT_EQ(m.host.yields, 400);
}

// ---- after the operators ----

TEST(MutateDna, ScriptsHookSeesTheRoundAndARestartEndsIt) {
  MutWorld m;
  m.SetDna("cond *505 0 > start 7 store stop end");
  m.Rate(mr::Var, 1);
  int calls = 0;
  std::string removed;
  m.host.onMutationRound = [&](int slot) {
    ++calls;
    EXPECT_EQ(slot, 1);
    removed = m.w->MutRemovedVars;
  };
  MutateDna(*m.w, 1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(removed, " .eye5 .shoot");
  EXPECT_EQ(m.host.yields, 1);

  // A new run started from inside the hook: the round ends there, before the yield.
  MutWorld r;
  r.SetDna("cond 5 1 > start stop end");
  r.Rate(mr::Value, 1);
  r.host.onMutationRound = [&r](int) { r.w->Starts.Count(); };
  const int32_t colour = r.rob().robcol;
  MutateDna(*r.w, 1);
  EXPECT_EQ(r.host.yields, 0);
  EXPECT_EQ(r.rob().robcol, colour);
}

TEST(MutationLog, TextOrNoMutations) {
  MutWorld m;
  // The placeholder carries no line end, unlike real log text, which is returned as it stands.
  EXPECT_EQ(MutationLog(*m.w, 1), "No mutations");
  m.rob().mutlog = "Gene 1 randomly deleted\r\n";
  EXPECT_EQ(MutationLog(*m.w, 1), "Gene 1 randomly deleted\r\n");
}

}  // namespace
