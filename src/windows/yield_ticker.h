// When a yield of the core should let the event loop run: a thread of its own raises
// a flag once a period, and a yield only reads the flag. The core yields between
// robots, hundreds of thousands of times a second in a fast run; reading the clock at
// each of them cost more than the event loop itself.
#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class YieldTicker {
 public:
  explicit YieldTicker(std::chrono::milliseconds period);
  ~YieldTicker();
  YieldTicker(const YieldTicker&) = delete;
  YieldTicker& operator=(const YieldTicker&) = delete;

  // True when a period has ended since the last true (the first call is true).
  bool Due() {
    return due_.load(std::memory_order_relaxed) && due_.exchange(false, std::memory_order_acq_rel);
  }

 private:
  void Run(std::chrono::milliseconds period);

  std::atomic<bool> due_{true};
  std::mutex m_;
  std::condition_variable cv_;
  bool stop_ = false;
  std::thread thread_;
};
