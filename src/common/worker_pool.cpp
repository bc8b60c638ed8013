#include "common/worker_pool.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

namespace {
// Below this many items a loop runs on the caller: waking the workers costs more.
constexpr int kMinParallel = 64;
// Parts per thread: a thread that starts late or meets slower items takes fewer.
constexpr int kPartsPerThread = 4;
constexpr int kMaxThreads = 256;
// A cycle hands over its loops a few hundred microseconds apart: a worker looks for
// the next one this long before it sleeps (waking it costs the caller a system
// call and the worker a late start), and a waiting caller this long before it
// sleeps. On a busy machine the automatic count runs on one thread, and no worker
// spins at all.
constexpr auto kWorkerSpin = std::chrono::microseconds(200);
constexpr auto kCallerSpin = std::chrono::microseconds(20);

inline void Pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

// Spins until ready() holds or the time is up; true when it holds.
template <class Ready>
bool SpinFor(std::chrono::microseconds limit, Ready ready) {
  const auto until = std::chrono::steady_clock::now() + limit;
  for (;;) {
    for (int i = 0; i < 32; ++i) {
      if (ready()) return true;
      Pause();
    }
    if (std::chrono::steady_clock::now() >= until) return ready();
  }
}

void PartBounds(int n, int parts, int part, int* begin, int* end) {
  *begin = static_cast<int>(static_cast<int64_t>(n) * part / parts);
  *end = static_cast<int>(static_cast<int64_t>(n) * (part + 1) / parts);
}

using Body = std::function<void(int, int)>;
// The part number of a loop word while Start writes the loop's fields.
constexpr uint32_t kClosed = 0xFFFFFFFFu;

// The process's workers and the one loop they run. The pool that holds them (Take)
// is the only one to hand over loops until it lets go (Release).
class SharedWorkers {
 public:
  static SharedWorkers& Get() {
    // Never destroyed: workers asleep at exit cost nothing, and no world that
    // outlives the statics can find them gone.
    static SharedWorkers* const workers = new SharedWorkers;
    return *workers;
  }

  bool Take() {
    bool expected = false;
    return busy_.compare_exchange_strong(expected, true, std::memory_order_acquire, std::memory_order_relaxed);
  }
  void Release() { busy_.store(false, std::memory_order_release); }

  // Hands a loop to `helpers` workers (the holder only).
  void Start(int helpers, int n, const Body* body, int parts) {
    for (; made_ < helpers; ++made_) std::thread([this, i = made_] { Work(i); }).detach();
    gen_ = (gen_ + 1) & 0xFFFFFFFFu;
    if (gen_ == 0) gen_ = 1;  // 0 is no loop
    // Closed first: a worker that read the last loop's word and then this loop's
    // fields must fail its take (see TakePart), not take a part of this loop
    // under the last one's number.
    next_.store((static_cast<uint64_t>(gen_) << 32) | kClosed, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    body_.store(body, std::memory_order_relaxed);
    n_.store(n, std::memory_order_relaxed);
    parts_.store(parts, std::memory_order_relaxed);
    done_.store(0, std::memory_order_relaxed);
    next_.store(static_cast<uint64_t>(gen_) << 32, std::memory_order_release);
    for (int i = 0; i < helpers; ++i) {
      tickets_[i].gen.store(gen_, std::memory_order_release);
      tickets_[i].gen.notify_one();  // no system call when the worker is still looking
    }
  }

  // Takes and runs one part of the holder's loop; false when none is left.
  bool RunOnePart() { return TakePart(gen_); }

  // Waits until a part that runs now ends; returns at once when none runs.
  void AwaitSomePart() {
    const int parts = parts_.load(std::memory_order_relaxed);
    const int seen = done_.load(std::memory_order_acquire);
    if (seen == parts) return;
    if (SpinFor(kCallerSpin, [&] { return done_.load(std::memory_order_acquire) != seen; })) return;
    done_.wait(seen, std::memory_order_acquire);
  }

  // Runs what is left of the holder's loop, then waits for the parts that workers
  // run. A worker that took no part is never waited for.
  void Finish() {
    while (TakePart(gen_)) {
    }
    const int parts = parts_.load(std::memory_order_relaxed);
    for (int seen = done_.load(std::memory_order_acquire); seen != parts;
         seen = done_.load(std::memory_order_acquire)) {
      if (!SpinFor(kCallerSpin, [&] { return done_.load(std::memory_order_acquire) != seen; }))
        done_.wait(seen, std::memory_order_acquire);
    }
  }

 private:
  struct alignas(64) Ticket {
    std::atomic<uint32_t> gen{0};  // the last loop handed to this worker
  };

  void Work(int i) {
    std::atomic<uint32_t>& ticket = tickets_[i].gen;
    uint32_t seen = 0;
    for (;;) {
      if (!SpinFor(kWorkerSpin, [&] { return ticket.load(std::memory_order_acquire) != seen; })) {
        while (ticket.load(std::memory_order_acquire) == seen) ticket.wait(seen, std::memory_order_acquire);
      }
      seen = ticket.load(std::memory_order_acquire);
      while (TakePart(seen)) {
      }
    }
  }

  // The loop's number and the next part sit in one word, so a part is taken only
  // while its loop is the current one: a worker late for loop `gen` takes nothing
  // of a later loop. The fields it reads may already be the next loop's (written
  // once the last part of its own was taken): Start closes the word before it
  // writes them, and the acquire fence here makes the take then fail.
  bool TakePart(uint32_t gen) {
    uint64_t v = next_.load(std::memory_order_acquire);
    const Body* body;
    int n, parts, k;
    do {
      if ((v >> 32) != gen) return false;
      k = static_cast<int>(v & 0xFFFFFFFFu);
      if (static_cast<uint32_t>(k) == kClosed) return false;
      body = body_.load(std::memory_order_relaxed);
      n = n_.load(std::memory_order_relaxed);
      parts = parts_.load(std::memory_order_relaxed);
      std::atomic_thread_fence(std::memory_order_acquire);
      if (k >= parts) return false;
    } while (!next_.compare_exchange_weak(v, v + 1, std::memory_order_acq_rel, std::memory_order_acquire));
    int b, e;
    PartBounds(n, parts, k, &b, &e);
    if (b < e) (*body)(b, e);
    done_.fetch_add(1, std::memory_order_acq_rel);
    done_.notify_all();  // no system call unless the caller sleeps
    return true;
  }

  std::atomic<bool> busy_{false};
  int made_ = 0;      // workers started (the holder only)
  uint32_t gen_ = 0;  // the holder's current loop
  std::atomic<const Body*> body_{nullptr};
  std::atomic<int> n_{0};
  std::atomic<int> parts_{0};
  alignas(64) std::atomic<uint64_t> next_{0};
  alignas(64) std::atomic<int> done_{0};
  std::array<Ticket, kMaxThreads> tickets_{};
};

int Clamp(int threads) { return threads < 1 ? WorkerPool::AllCores() : std::min(threads, kMaxThreads); }
}  // namespace

int WorkerPool::AllCores() {
  const unsigned c = std::thread::hardware_concurrency();
  return c == 0 ? 1 : static_cast<int>(std::min<unsigned>(c, kMaxThreads));
}

WorkerPool::WorkerPool(int threads) : threads_(Clamp(threads)) {}

WorkerPool::~WorkerPool() { Finish(); }

void WorkerPool::SetThreads(int threads) {
  Finish();
  threads_ = Clamp(threads);
}

void WorkerPool::ParallelFor(int n, const std::function<void(int, int)>& body) {
  Launch(n, body, kPartsPerThread);
  Finish();
}

void WorkerPool::Launch(int n, const std::function<void(int, int)>& body, int partsPerThread) {
  Finish();  // one loop at a time
  if (n <= 0) return;
  SharedWorkers& shared = SharedWorkers::Get();
  if (threads_ == 1 || n < kMinParallel || !shared.Take()) {
    body(0, n);
    return;
  }
  shared.Start(threads_ - 1, n, &body, std::min(n, threads_ * std::max(partsPerThread, 1)));
  launched_ = true;
}

bool WorkerPool::RunOnePart() { return launched_ && SharedWorkers::Get().RunOnePart(); }

void WorkerPool::AwaitSomePart() {
  if (launched_) SharedWorkers::Get().AwaitSomePart();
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
  SharedWorkers& shared = SharedWorkers::Get();
  shared.Finish();
  shared.Release();
}
