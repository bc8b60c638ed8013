#include "common/worker_pool.h"

#include <gtest/gtest.h>

#include <vector>

// Every index of a loop is handed to exactly one part, whatever the counts.
TEST(WorkerPool, EveryIndexOnce) {
  for (int threads : {1, 2, 3, 8}) {
    WorkerPool pool(threads);
    EXPECT_EQ(pool.threads(), threads);
    for (int n : {0, 1, 63, 64, 65, 1000, 4999}) {
      std::vector<int> hits(n, 0);
      for (int round = 0; round < 3; ++round)
        pool.ParallelFor(n, [&hits](int b, int e) {
          for (int i = b; i < e; ++i) hits[i] += 1;
        });
      for (int i = 0; i < n; ++i) ASSERT_EQ(hits[i], 3) << "threads " << threads << " n " << n << " i " << i;
    }
  }
}

TEST(WorkerPool, NoCountMeansEveryCore) { EXPECT_EQ(WorkerPool(0).threads(), WorkerPool::AllCores()); }
