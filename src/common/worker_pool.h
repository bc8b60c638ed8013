// Threads that run one loop over [0, n) at a time, split into a few contiguous
// parts per thread that the threads take in turn. The parts depend only on n and
// the thread count, and the work given to it must write only what belongs to its
// own indices, so neither the thread count nor which thread takes a part changes a
// result.
//
// The worker threads belong to the process: every pool is a team of the calling
// thread and as many of them as its count asks for, so worlds made and dropped by
// the hundred (tests, leagues) start no threads of their own. One loop runs on the
// workers at a time; a pool that finds them taken by another runs its loop alone.
#pragma once
#include <functional>
#include <utility>

class WorkerPool {
 public:
  // threads < 1 means every core of the machine.
  explicit WorkerPool(int threads = 0);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  int threads() const { return threads_; }
  // A new count for the loops to come (threads < 1: every core). A loop still
  // launched ends first.
  void SetThreads(int threads);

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
  // Waits, without spinning for long, until a part of the launched loop that was
  // running ends (at once when none runs).
  void AwaitSomePart();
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
  int threads_ = 1;
  bool launched_ = false;  // this pool holds the workers with a loop not yet finished
  std::function<void()> callerWork_;
};
