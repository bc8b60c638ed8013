// Chooses how many threads the next cycle runs on, from how long the cycles took.
// The results are the same at any count, so the count may change from one cycle
// to the next: it stays on the count that has been fastest, and now and then runs
// one cycle on a count beside it and compares that cycle with the cycles around
// it (so a world that grows or a machine whose load moves compares like with
// like). It moves to the neighbour when that was clearly faster in the last few
// tries, so on a machine whose cores are taken by other programs it comes down to
// one thread, and it climbs again when they are free. Trying only the neighbours,
// and rarely once settled, keeps the cost of trying small even where a count is
// much slower.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

class ThreadTuner {
 public:
  // Counts from 1 to maxThreads (at least 1).
  explicit ThreadTuner(int maxThreads);

  // The count for the next cycle.
  int Next();
  // How long the cycle run at the count Next gave took, and how many robots it had
  // (0 seconds: it tells nothing, being cut short).
  void Took(double seconds, int robots);

  int Current() const { return ladder_[cur_]; }
  // The count most cycles have run on.
  int MostUsed() const;

 private:
  static constexpr int kTries = 3;  // tries of a neighbour a decision looks at
  // The neighbours tried, in turn: one count up, one down, and two up, since the
  // next count alone may gain too little to tell from the noise where a farther
  // one gains clearly.
  static constexpr std::array<int, 3> kSteps{+1, -1, +2};
  struct Side {
    std::array<double, kTries> ratios{};  // cost of a try over the cost around it
    int count = 0;
  };
  void MoveTo(int index, double cost);
  bool Available(int step) const;

  std::vector<int> ladder_;  // the counts tried, rising
  std::vector<int64_t> used_;
  int cur_ = 0;
  int trying_ = -1;      // the step (an index into kSteps) the next cycle tries, or -1
  int running_ = 0;      // the ladder index Next gave
  int sinceTry_ = 0;     // cycles on the current count since the last try
  int nextStep_ = 0;     // the step the next try begins looking from
  bool settled_ = false; // no neighbour was faster: tries come rarely
  double cost_ = 0;      // seconds per robot-cycle on the current count, smoothed
  bool haveCost_ = false;
  std::array<Side, kSteps.size()> sides_{};
};
