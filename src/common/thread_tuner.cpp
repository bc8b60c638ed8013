#include "common/thread_tuner.h"

#include <algorithm>

namespace {
// A neighbour must be this much faster (its cost over the current one's) to be taken.
constexpr double kGain = 0.97;
// Cycles on the current count between tries: often while it is looking for its
// count, rarely once neither neighbour was faster.
constexpr int kSeekingEvery = 4;
constexpr int kSettledEvery = 64;
}  // namespace

ThreadTuner::ThreadTuner(int maxThreads) {
  maxThreads = std::max(maxThreads, 1);
  // Steps of about a third apart above four: a step of one thread would show no
  // difference the noise of a cycle does not hide.
  for (int n = 1; n <= maxThreads; n = n < 4 ? n + 1 : n + (n + 2) / 3) ladder_.push_back(n);
  if (ladder_.back() != maxThreads) ladder_.push_back(maxThreads);
  used_.assign(ladder_.size(), 0);
}

bool ThreadTuner::Available(int step) const {
  const int to = cur_ + kSteps[step];
  return to >= 0 && to < static_cast<int>(ladder_.size());
}

int ThreadTuner::Next() {
  if (trying_ < 0 && haveCost_ && ladder_.size() > 1 && sinceTry_ >= (settled_ ? kSettledEvery : kSeekingEvery)) {
    for (size_t k = 0; k < kSteps.size() && trying_ < 0; ++k) {
      const int step = static_cast<int>((nextStep_ + k) % kSteps.size());
      if (Available(step)) trying_ = step;
    }
    nextStep_ = (trying_ + 1) % static_cast<int>(kSteps.size());
  }
  running_ = trying_ >= 0 ? cur_ + kSteps[trying_] : cur_;
  return ladder_[running_];
}

void ThreadTuner::Took(double seconds, int robots) {
  if (robots <= 0 || !(seconds > 0)) {  // an empty or cut-short cycle tells nothing
    trying_ = -1;
    return;
  }
  const double cost = seconds / robots;
  used_[running_] += 1;
  if (trying_ < 0) {
    cost_ = haveCost_ ? cost_ + (cost - cost_) / 8 : cost;
    haveCost_ = true;
    sinceTry_ += 1;
    return;
  }
  Side& side = sides_[trying_];
  side.ratios[side.count % kTries] = cost / cost_;
  side.count += 1;
  const int step = trying_;
  trying_ = -1;
  sinceTry_ = 0;
  if (side.count >= kTries) {
    std::array<double, kTries> r = side.ratios;
    std::nth_element(r.begin(), r.begin() + kTries / 2, r.end());
    if (r[kTries / 2] < kGain) {
      MoveTo(cur_ + kSteps[step], cost);
      // The count it leaves, one step away, was slower by as much: no tries needed.
      if (kSteps[step] == 1 || kSteps[step] == -1) {
        Side& behind = sides_[kSteps[step] == 1 ? 1 : 0];
        behind.ratios.fill(1 / r[kTries / 2]);
        behind.count = kTries;
      }
      return;
    }
  }
  settled_ = true;
  for (size_t k = 0; k < kSteps.size(); ++k)
    if (Available(static_cast<int>(k)) && sides_[k].count < kTries) settled_ = false;
}

void ThreadTuner::MoveTo(int index, double cost) {
  cur_ = index;
  cost_ = cost;
  for (Side& side : sides_) side.count = 0;
  settled_ = false;
  sinceTry_ = 0;
}

int ThreadTuner::MostUsed() const {
  return ladder_[std::max_element(used_.begin(), used_.end()) - used_.begin()];
}
