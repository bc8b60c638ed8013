/*
 * Raises due_ once per period on its own thread, until the destructor sets stop_ under the mutex,
 * wakes the wait and joins.
 */
#include "windows/yield_ticker.h"

YieldTicker::YieldTicker(std::chrono::milliseconds period) : thread_([this, period] { Run(period); }) {}

YieldTicker::~YieldTicker() {
  {
    std::lock_guard<std::mutex> lock(m_);
    stop_ = true;
  }
  cv_.notify_one();
  thread_.join();
}

void YieldTicker::Run(std::chrono::milliseconds period) {
  std::unique_lock<std::mutex> lock(m_);
  while (!cv_.wait_for(lock, period, [this] { return stop_; })) due_.store(true, std::memory_order_release);
}
