#include "common/worker_pool.h"

#include <algorithm>

namespace {
// Below this many items a loop runs on the caller: waking the workers costs more.
constexpr int kMinParallel = 64;
// Parts per thread: a thread that starts late or meets slower items takes fewer.
constexpr int kPartsPerThread = 4;

void PartBounds(int n, int parts, int part, int* begin, int* end) {
  *begin = static_cast<int>(static_cast<int64_t>(n) * part / parts);
  *end = static_cast<int>(static_cast<int64_t>(n) * (part + 1) / parts);
}
}  // namespace

int WorkerPool::AllCores() {
  const unsigned c = std::thread::hardware_concurrency();
  return c == 0 ? 1 : static_cast<int>(std::min(c, 256u));
}

WorkerPool::WorkerPool(int threads) : threads_(threads < 1 ? AllCores() : std::min(threads, 256)) {
  workers_.reserve(threads_ - 1);
  for (int part = 1; part < threads_; ++part) workers_.emplace_back([this, part] { Worker(part); });
}

WorkerPool::~WorkerPool() {
  Finish();
  {
    std::lock_guard<std::mutex> lock(m_);
    stop_ = true;
    stop_flag_.store(true);
  }
  start_.notify_all();
  for (auto& t : workers_) t.join();
}

void WorkerPool::ParallelFor(int n, const std::function<void(int, int)>& body) {
  Launch(n, body, kPartsPerThread);
  Finish();
}

void WorkerPool::Launch(int n, const std::function<void(int, int)>& body, int partsPerThread) {
  Finish();  // one loop at a time
  if (n <= 0) return;
  if (threads_ == 1 || n < kMinParallel) {
    body(0, n);
    return;
  }
  uint64_t gen;
  int parts;
  {
    std::lock_guard<std::mutex> lock(m_);
    body_ = &body;
    n_ = n;
    parts = parts_ = std::min(n, threads_ * std::max(partsPerThread, 1));
    gen = (generation_.load(std::memory_order_relaxed) + 1) & 0xFFFFFFFFu;
    done_.store(0, std::memory_order_relaxed);
    next_.store(gen << 32, std::memory_order_relaxed);
    generation_.store(gen, std::memory_order_release);
  }
  start_.notify_all();
  launched_ = true;
  launchedGen_ = gen;
  launchedN_ = n;
  launchedParts_ = parts;
  launchedBody_ = &body;
}

bool WorkerPool::RunOnePart() {
  return launched_ && RunPart(launchedGen_, *launchedBody_, launchedN_, launchedParts_);
}

void WorkerPool::RunCallerWork() {
  if (!callerWork_) return;
  const std::function<void()> work = std::move(callerWork_);
  callerWork_ = nullptr;
  work();
}

void WorkerPool::Finish() {
  if (!launched_) return;
  launched_ = false;
  RunCallerWork();
  const int parts = launchedParts_;
  RunParts(launchedGen_, *launchedBody_, launchedN_, parts);
  // Every part is taken; wait for the last ones to end. A worker still asleep, or
  // waking only now, is not waited for: it will find nothing left to take.
  for (int spins = 0; done_.load(std::memory_order_acquire) != parts; ++spins)
    if (spins > 64) std::this_thread::yield();
  std::lock_guard<std::mutex> lock(m_);
  body_ = nullptr;
}

void WorkerPool::RunParts(uint64_t gen, const std::function<void(int, int)>& body, int n, int parts) {
  while (RunPart(gen, body, n, parts)) {
  }
}

bool WorkerPool::RunPart(uint64_t gen, const std::function<void(int, int)>& body, int n, int parts) {
  uint64_t v = next_.load(std::memory_order_relaxed);
  int k;
  do {
    if ((v >> 32) != gen) return false;  // a later loop: this one ended long ago
    k = static_cast<int>(v & 0xFFFFFFFFu);
    if (k >= parts) return false;
  } while (!next_.compare_exchange_weak(v, v + 1, std::memory_order_acquire, std::memory_order_relaxed));
  int b, e;
  PartBounds(n, parts, k, &b, &e);
  if (b < e) body(b, e);
  done_.fetch_add(1, std::memory_order_acq_rel);
  return true;
}

void WorkerPool::Worker(int) {
  uint64_t seen = 0;
  for (;;) {
    // A cycle hands over its loops a few hundred microseconds apart: look for the
    // next one for a moment before going to sleep, since waking costs more.
    for (int spins = 0; spins < 4000 && generation_.load(std::memory_order_acquire) == seen; ++spins) {
      if (stop_flag_.load(std::memory_order_relaxed)) return;
#if defined(__x86_64__) || defined(__i386__)
      __builtin_ia32_pause();
#endif
    }
    const std::function<void(int, int)>* body;
    int n, parts;
    uint64_t gen;
    {
      std::unique_lock<std::mutex> lock(m_);
      start_.wait(lock, [&] { return stop_ || generation_.load(std::memory_order_relaxed) != seen; });
      if (stop_) return;
      gen = seen = generation_.load(std::memory_order_relaxed);
      body = body_;
      n = n_;
      parts = parts_;
    }
    // The loop may have ended already (body is then null or another loop's, and
    // RunParts takes no part of it).
    if (body != nullptr) RunParts(gen, *body, n, parts);
  }
}
