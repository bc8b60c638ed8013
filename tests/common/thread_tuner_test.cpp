#include "common/thread_tuner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

namespace {

// Runs `cycles` cycles whose cost at each count is speed(count, cycle) seconds per
// robot, with a noise of a few percent; returns how many cycles ran on each count.
std::map<int, int> Drive(ThreadTuner& tuner, int cycles, const std::function<double(int, int)>& cost) {
  std::map<int, int> ran;
  for (int c = 0; c < cycles; ++c) {
    const int n = tuner.Next();
    ran[n] += 1;
    const double noise = 1.0 + 0.04 * std::sin(c * 2.399);  // deterministic jitter
    tuner.Took(cost(n, c) * noise * 1000, 1000);
  }
  return ran;
}

// Amdahl with a price per thread: the serial part, the part that splits, and what
// each extra thread costs (the hand-overs; on a busy machine, the waits for a
// worker that is off its core).
double Machine(int n, double serial, double parallel, double perThread) {
  return serial + parallel / n + perThread * (n - 1);
}

}  // namespace

// On a quiet machine it climbs to the fastest count and spends nearly every cycle
// there; where threads only cost it stays on one, and trying others costs little.
TEST(ThreadTuner, SettlesOnTheFastestCount) {
  struct Case {
    const char* name;
    double serial, parallel, perThread;
    int best;
  } cases[] = {
      {"threads pay up to four", 0.5, 0.5, 0.015, 4},       // 1/n gain meets the price near 4..6
      {"threads never pay", 1.0, 0.02, 0.05, 1},
      {"a busy machine: every worker waits", 0.6, 0.4, 0.6, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ThreadTuner tuner(15);
    const auto cost = [&](int n, int) { return Machine(n, k.serial, k.parallel, k.perThread); };
    Drive(tuner, 600, cost);  // finding it
    const std::map<int, int> ran = Drive(tuner, 2000, cost);
    // The best count on the ladder and its neighbours are within noise of each
    // other in the first case; it must sit near the best, and in the time spent.
    double spent = 0, best = 1e9;
    for (const auto& [n, cycles] : ran) spent += cycles * cost(n, 0);
    for (int n = 1; n <= 15; ++n) best = std::min(best, cost(n, 0));
    EXPECT_LE(spent / (2000 * best), 1.03) << "current " << tuner.Current();
    if (k.best == 1) {
      EXPECT_EQ(tuner.MostUsed(), 1);
    }
  }
}

// A machine that becomes busy half-way: the tuner leaves the threads within a few
// hundred cycles, and climbs again when the load goes.
TEST(ThreadTuner, FollowsTheLoadOfTheMachine) {
  ThreadTuner tuner(8);
  const auto quiet = [](int n, int) { return Machine(n, 0.3, 0.7, 0.01); };
  const auto busy = [](int n, int) { return Machine(n, 0.3, 0.7, 0.5); };
  Drive(tuner, 800, quiet);
  EXPECT_GE(tuner.Current(), 4);
  Drive(tuner, 800, busy);
  EXPECT_EQ(tuner.Current(), 1);
  Drive(tuner, 1500, quiet);
  EXPECT_GE(tuner.Current(), 4);
}

// One core, or cycles that tell nothing (no robots, no time): it stays on one thread.
TEST(ThreadTuner, OneCoreOrNothingToMeasure) {
  ThreadTuner one(1);
  for (int c = 0; c < 200; ++c) {
    EXPECT_EQ(one.Next(), 1);
    one.Took(0.001, 1000);
  }
  ThreadTuner empty(8);
  for (int c = 0; c < 200; ++c) {
    EXPECT_EQ(empty.Next(), 1);
    empty.Took(c % 2 ? 0.0 : 0.001, 0);
  }
}
