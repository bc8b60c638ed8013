// The robot update's own actions, called on their own.
#include <gtest/gtest.h>

#include "common/mem_cells.h"
#include "dna/dna_bookkeeping.h"
#include "dna/dna_build.h"
#include "support/test_support.h"
#include "world/robot_update.h"
#include "world/world_state.h"

using dnabuild::Build;
using dnabuild::Text;

TEST(CutGene, DeletesTheGeneAndRebuildsItsTables) {
  auto w = testsupport::MakeWorld();
  RobotRec& r = w->rob[1];
  r.dna = Build("cond 1 start 7 store stop cond 2 3 < start 825 stop end");
  r.dnasize = static_cast<int16_t>(DnaLength(r.dna));
  // Genes are numbered from 1 and this DNA has two, so 0 and 3 are refused.
  EXPECT_FALSE(CutGene(*w, 1, 0));
  EXPECT_FALSE(CutGene(*w, 1, 3));
  ASSERT_TRUE(CutGene(*w, 1, 1));
  EXPECT_EQ(Text(r.dna), "cond 2 3 < start 825 stop end 3");
  EXPECT_EQ(r.genecount, 1);
  EXPECT_EQ(r.genes[1], 1);
  // The counts are taken again from the DNA that is left, where one cond remains.
  EXPECT_EQ(r.condcount, 1);
  EXPECT_EQ(r.mem[cell::myshoot], 0);
  EXPECT_EQ(r.mem[cell::myvenom], 1);
  // Cond, 2, 3, <, start, 825, stop and end make eight units.
  EXPECT_EQ(r.dnasize, 8);  // follows the shrunk array
}
