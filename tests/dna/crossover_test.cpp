#include "dna/crossover.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/rng.h"
#include "dna/dna_bookkeeping.h"
#include "dna/dna_build.h"
#include "support/test_support.h"
#include "world/world_state.h"

using dnabuild::Build;
using dnabuild::Text;

namespace {

// A seed whose first two Random(0, 1) draws are the wanted ones: which parent
// starts, and whether the rest of the longer parent is used.
uint64_t SeedFor(bool firstStarts, bool takeRest) {
  for (uint64_t seed = 1;; ++seed) {
    Rng probe(seed);
    const bool a = Random(probe, 0, 1) == 1;
    const bool b = Random(probe, 0, 1) == 1;
    if (a == firstStarts && b == takeRest) return seed;
  }
}

// The child's words up to and with its end instruction.
std::string ChildText(const Dna& child) {
  const int end = DnaEndPos(child);
  return Text(Dna(child.begin(), child.begin() + end + 1));
}

struct Cross {
  Dna child;
  std::unique_ptr<World> w = testsupport::MakeWorld();

  Cross(const Dna& a, const Dna& b, bool firstStarts, bool takeRest) : child(101) {
    w->rng.Seed(SeedFor(firstStarts, takeRest));
    CrossDna(*w, a, b, child);
  }
};

// Genes tagged by parent and number, so the child shows where each came from.
Dna Parent(char tag, int genes) {
  std::string text;
  for (int g = 1; g <= genes; ++g)
    text += "cond *" + std::to_string(tag == 'A' ? 100 + g : 200 + g) + " start " + std::to_string(g) + " stop ";
  return Build(text + "end");
}

std::string Gene(char tag, int g) {
  return "cond *" + std::to_string(tag == 'A' ? 100 + g : 200 + g) + " start " + std::to_string(g) + " stop ";
}

TEST(CrossDna, TakesGenesInTurnThenEverySecondOfTheRest) {
  struct Case {
    const char* what;
    int genesA, genesB;
    bool firstStarts, takeRest;
    std::vector<std::pair<char, int>> expect;
  };
  const Case cases[] = {
      {"3 and 3, first starts", 3, 3, true, true, {{'A', 1}, {'B', 2}, {'A', 3}}},
      {"3 and 3, second starts", 3, 3, false, false, {{'B', 1}, {'A', 2}, {'B', 3}}},
      {"2 and 5, rest taken", 2, 5, true, true, {{'A', 1}, {'B', 2}, {'B', 3}, {'B', 5}}},
      {"2 and 5, rest dropped", 2, 5, true, false, {{'A', 1}, {'B', 2}}},
      {"6 and 2, second starts, rest taken", 6, 2, false, true, {{'B', 1}, {'A', 2}, {'A', 3}, {'A', 5}}},
      {"no genes and 4, rest taken", 0, 4, true, true, {{'B', 1}, {'B', 3}}},
      {"no genes and 4, rest dropped", 0, 4, false, false, {}},
      {"4 and no genes, rest taken", 4, 0, false, true, {{'A', 1}, {'A', 3}}},
      {"neither has genes", 0, 0, true, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Cross x(Parent('A', c.genesA), Parent('B', c.genesB), c.firstStarts, c.takeRest);
    std::string expect;
    for (auto [tag, g] : c.expect) expect += Gene(tag, g);
    EXPECT_EQ(ChildText(x.child), expect + "end");
    EXPECT_TRUE(CheckDnaFlow(x.child));
    EXPECT_EQ(CountGenes(x.child), static_cast<int>(c.expect.size()));
  }
}

TEST(CrossDna, IdenticalParentsGiveTheirOwnDna) {
  const Dna p = Build("cond *5 5 > start 1 *9 store stop cond start 2 3 add stop cond 0 0 = start stop end");
  for (bool firstStarts : {true, false})
    for (bool takeRest : {true, false}) {
      Cross x(p, p, firstStarts, takeRest);
      EXPECT_EQ(ChildText(x.child), Text(p));
    }
}

// Parents as they may come from a damaged file or a mutation: genes that hold
// several conds, a first gene without cond, arrays without an end, a last gene
// without its stop, arrays with nothing in them. The child is always whole and ends
// with its end instruction; reads stay inside the parents (checked by the
// sanitizer builds, and by the exact results here).
TEST(CrossDna, OddParentsStillGiveAWellFormedChild) {
  struct Case {
    const char* what;
    Dna a, b;
    bool firstStarts, takeRest;
    std::string expect;
  };
  const Case cases[] = {
      // Gene 1 runs from position 1 through the first stop and so contains gene 2's
      // cond: both are copied whole, one after the other.
      {"gene holding two conds", Build("cond 1 cond start stop end"), Build("cond 1 cond start stop end"), true, true,
       "cond 1 cond start stop cond start stop end"},
      {"first gene without cond", Build("5 6 stop cond start 7 stop end"), Build("8 stop cond start 9 stop end"), true,
       true, "5 6 stop cond start 9 stop end"},
      {"no end, last gene without stop", Build("cond start 1 stop cond start 2"), Build("cond start 3 stop cond 4"),
       false, true, "cond start 3 stop end"},
      {"genes after the end are ignored", Build("cond start 1 stop end cond start 2 stop"),
       Build("cond start 3 stop end cond start 4 stop"), false, true, "cond start 3 stop end"},
      {"empty arrays", Dna{}, Dna(1), true, true, "end"},
      {"array of one cond", Build("cond"), Build("cond"), true, true, "end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Cross x(c.a, c.b, c.firstStarts, c.takeRest);
    EXPECT_EQ(ChildText(x.child), c.expect);
    EXPECT_EQ(x.child[DnaEndPos(x.child)], kEndUnit);
  }
}

TEST(CrossDna, GrowsTheChildButNeverPastTheLargestDna) {
  // A 10-unit first gene of the first parent, then a second gene of the second
  // parent whose size decides whether the child can hold it with its end.
  auto Long = [](int units) {
    std::string text = "cond start";
    for (int i = 0; i < units - 3; ++i) text += " 1";
    return text + " stop ";
  };
  struct Case {
    int secondGene;
    bool fits;
  };
  for (const Case c : {Case{kMaxDnaLength - 11, true}, Case{kMaxDnaLength - 10, false}}) {
    SCOPED_TRACE(c.secondGene);
    const Dna a = Build(Long(10) + "cond start stop cond start 5 stop end");
    const Dna b = Build("cond start stop " + Long(c.secondGene) + "cond start 6 stop end");
    Cross x(a, b, true, false);
    const int end = DnaEndPos(x.child);
    EXPECT_EQ(x.child[end], kEndUnit);
    EXPECT_LE(static_cast<int>(x.child.size()), kMaxDnaLength + 1);
    if (c.fits) {
      EXPECT_EQ(end, kMaxDnaLength);
      EXPECT_EQ(CountGenes(x.child), 2);
    } else {
      // Neither that gene nor the ones after it: the child stops at what fitted.
      EXPECT_EQ(end, 11);
      EXPECT_EQ(CountGenes(x.child), 1);
    }
  }
}

TEST(CrossDna, MakesExactlyTwoDraws) {
  auto w = testsupport::MakeWorld();
  w->rng.Seed(77);
  Rng expect(77);
  Random(expect, 0, 1);
  Random(expect, 0, 1);
  Dna child(101);
  CrossDna(*w, Parent('A', 4), Parent('B', 2), child);
  EXPECT_EQ(w->rng.Next(), expect.Next());
}

}  // namespace
