// A fixed set of worker threads that run one loop over [0, n) at a time, split
// into a few contiguous parts per thread that the threads take in turn. The parts
// depend only on n and the thread count, and the work given to it must write only
// what belongs to its own indices, so neither the thread count nor which thread
// takes a part changes a result.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

class WorkerPool {
 public:
  // threads < 1 means every core of the machine.
  explicit WorkerPool(int threads = 0);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  int threads() const { return threads_; }
  // Calls body(begin, end) on each part and returns when all are done. The calling
  // thread takes parts too. A loop too short to be worth the hand-over runs on the
  // caller alone.
  void ParallelFor(int n, const std::function<void(int, int)>& body);

  // The same loop handed over without waiting: the workers take its parts while
  // the caller goes on, and body must stay alive and what it reads unchanged until
  // Finish. A loop the caller would run alone (see ParallelFor) runs here at once.
  // partsPerThread finer than usual lets the caller use early parts sooner.
  void Launch(int n, const std::function<void(int, int)>& body, int partsPerThread);
  // Runs the first part of the launched loop that no thread has taken yet; false
  // when none is left (or no loop is launched).
  bool RunOnePart();
  // Takes the parts still left, then returns when every part has ended.
  void Finish();
  bool Launched() const { return launched_; }
  // Work for the calling thread while the workers begin the next launched loop:
  // the next Finish of a launched loop runs it before taking parts. It must touch
  // nothing that loop's body reads or writes. RunCallerWork runs it now if no
  // loop took it.
  void SetCallerWork(std::function<void()> work) { callerWork_ = std::move(work); }
  void RunCallerWork();

  static int AllCores();

 private:
  void Worker(int part);
  // Takes and runs parts of loop `gen` until none is left; returns at once when a
  // later loop has been handed over.
  void RunParts(uint64_t gen, const std::function<void(int, int)>& body, int n, int parts);
  // Takes and runs one part; false when none is left.
  bool RunPart(uint64_t gen, const std::function<void(int, int)>& body, int n, int parts);

  int threads_ = 1;
  std::vector<std::thread> workers_;
  std::mutex m_;
  std::condition_variable start_;
  const std::function<void(int, int)>* body_ = nullptr;
  int n_ = 0;
  int parts_ = 0;
  // The loop's number in the high 32 bits, the next part to take in the low: a
  // worker that wakes after its loop has ended cannot take a part of the next one
  // with the old loop's body.
  std::atomic<uint64_t> next_{0};
  std::atomic<uint64_t> generation_{0};  // raised under m_ for every loop handed over
  std::atomic<int> done_{0};             // parts of the current loop finished
  bool stop_ = false;
  std::atomic<bool> stop_flag_{false};
  // The loop handed over by Launch and not yet finished (the caller's side only).
  bool launched_ = false;
  uint64_t launchedGen_ = 0;
  int launchedN_ = 0;
  int launchedParts_ = 0;
  const std::function<void(int, int)>* launchedBody_ = nullptr;
  std::function<void()> callerWork_;
};
