#include "common/worker_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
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

// Loops handed over back to back, each with a body of its own that lives only for
// its call, while some workers are still asleep or waking from the loop before: each
// index of each loop is done once and by that loop's body, and the caller does not
// wait for a worker that has nothing left to take.
TEST(WorkerPool, BackToBackLoopsEachRunTheirOwnBody) {
  WorkerPool pool(8);
  constexpr int kN = 256;
  for (int loop = 0; loop < 2000; ++loop) {
    std::vector<int> owner(kN, -1);
    {
      const int mine = loop;
      pool.ParallelFor(kN, [&owner, mine](int b, int e) {
        for (int i = b; i < e; ++i) {
          ASSERT_EQ(owner[i], -1);
          owner[i] = mine;
        }
      });
    }
    for (int i = 0; i < kN; ++i) ASSERT_EQ(owner[i], loop) << "loop " << loop << " i " << i;
    // Now and then a pause long enough for the workers to go to sleep.
    if (loop % 200 == 199) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// A loop handed over with Launch goes on while the caller works: the caller may
// take parts itself, Finish returns with every index done once, and a loop launched
// while another is unfinished (or a pool ended with one) ends that one first.
TEST(WorkerPool, LaunchedLoopEndsAtFinish) {
  for (int threads : {1, 2, 8}) {
    for (int n : {0, 1, 63, 64, 1000}) {
      SCOPED_TRACE(testing::Message() << "threads " << threads << " n " << n);
      std::vector<int> first(n, 0), second(n, 0);
      const std::function<void(int, int)> a = [&first](int b, int e) {
        for (int i = b; i < e; ++i) first[i] += 1;
      };
      const std::function<void(int, int)> c = [&first, &second](int b, int e) {
        for (int i = b; i < e; ++i) {
          ASSERT_EQ(first[i], 1);  // the loop before has ended
          second[i] += 1;
        }
      };
      {
        WorkerPool pool(threads);
        pool.Launch(n, a, 16);
        int taken = 0;
        while (pool.RunOnePart()) ++taken;
        EXPECT_FALSE(pool.RunOnePart());
        pool.Finish();
        EXPECT_FALSE(pool.Launched());
        for (int i = 0; i < n; ++i) ASSERT_EQ(first[i], 1) << i;

        std::fill(first.begin(), first.end(), 0);
        pool.Launch(n, a, 16);
        pool.Launch(n, c, 4);
      }  // the pool ends with the second loop launched
      for (int i = 0; i < n; ++i) {
        ASSERT_EQ(first[i], 1) << i;
        ASSERT_EQ(second[i], 1) << i;
      }
    }
  }
}

// Work set for the caller runs once: within the next loop handed to the workers,
// before that loop returns, or by RunCallerWork when no loop took it (one thread,
// or a loop too short to hand over).
TEST(WorkerPool, CallerWorkRunsOnceWithTheNextHandedOverLoop) {
  for (int threads : {1, 4}) {
    for (int n : {10, 1000}) {
      SCOPED_TRACE(testing::Message() << "threads " << threads << " n " << n);
      WorkerPool pool(threads);
      int ran = 0;
      std::atomic<int> partsDone{0};
      pool.SetCallerWork([&] { ++ran; });
      pool.Finish();  // nothing launched: the work waits
      EXPECT_EQ(ran, 0);
      pool.ParallelFor(n, [&](int, int) { partsDone.fetch_add(1); });
      const bool handedOver = threads > 1 && n >= 64;
      EXPECT_EQ(ran, handedOver ? 1 : 0);
      pool.RunCallerWork();
      pool.RunCallerWork();
      EXPECT_EQ(ran, 1);
    }
  }
}

// Pools share the process's workers: while one holds them with a launched loop, a
// loop of another runs whole on its caller, and both loops do every index once;
// a pool made from another thread at the same time is as sound.
TEST(WorkerPool, PoolsShareTheWorkers) {
  constexpr int kN = 1000;
  std::vector<int> a(kN, 0), b(kN, 0);
  const std::function<void(int, int)> intoA = [&a](int lo, int hi) {
    for (int i = lo; i < hi; ++i) a[i] += 1;
  };
  WorkerPool first(4), second(4);
  first.Launch(kN, intoA, 4);
  const std::thread::id caller = std::this_thread::get_id();
  bool allOnCaller = true;
  second.ParallelFor(kN, [&](int lo, int hi) {
    allOnCaller = allOnCaller && std::this_thread::get_id() == caller;
    for (int i = lo; i < hi; ++i) b[i] += 1;
  });
  EXPECT_TRUE(allOnCaller);
  first.Finish();
  for (int i = 0; i < kN; ++i) ASSERT_TRUE(a[i] == 1 && b[i] == 1) << i;

  std::vector<std::atomic<int>> hits(kN);
  const auto loops = [&hits] {
    WorkerPool pool(3);
    for (int round = 0; round < 300; ++round)
      pool.ParallelFor(kN, [&hits](int lo, int hi) {
        for (int i = lo; i < hi; ++i) hits[i].fetch_add(1, std::memory_order_relaxed);
      });
  };
  std::thread other(loops);
  loops();
  other.join();
  for (int i = 0; i < kN; ++i) ASSERT_EQ(hits[i].load(), 600) << i;
}

// Loops of different part counts back to back (a loop cut in 16 parts, then one in
// 64, as the cycle hands over its loops): a worker that read the first loop's word
// must never take a part of the second under the first's number. Each index of
// each loop is done once, by its own body, and every Finish returns.
TEST(WorkerPool, LoopsOfOtherPartCountsBackToBack) {
  WorkerPool pool(4);
  constexpr int kN = 350;
  std::vector<int> few(kN, -1), many(kN, -1);
  for (int loop = 0; loop < 20000; ++loop) {
    pool.ParallelFor(kN, [&few, loop](int b, int e) {
      for (int i = b; i < e; ++i) few[i] = loop;
    });
    const std::function<void(int, int)> fine = [&many, loop](int b, int e) {
      for (int i = b; i < e; ++i) many[i] = loop;
    };
    pool.Launch(kN, fine, 16);
    while (pool.RunOnePart()) {
    }
    pool.AwaitSomePart();
    pool.Finish();
    for (int i = 0; i < kN; ++i) ASSERT_TRUE(few[i] == loop && many[i] == loop) << "loop " << loop << " i " << i;
  }
}
