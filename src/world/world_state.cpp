#include "world/world_state.h"

CycleContext::CycleContext() {
  // A robot queues at most one split and one mating pair a cycle, so these never
  // grow during a run.
  ReproList.reserve(3 * kRobSlots);
  KillList.reserve(kRobSlots);
}

World::World() = default;

WorkerPool& Workers(World& w) {
  CycleContext& c = w.Cycle;
  if (!c.Pool) c.Pool = std::make_unique<WorkerPool>(c.Threads < 1 ? 1 : c.Threads);
  if (c.Threads > 0 && c.Pool->threads() != c.Threads) c.Pool->SetThreads(c.Threads);
  return *c.Pool;
}

void StartCycleThreads(World& w) {
  CycleContext& c = w.Cycle;
  c.InterfaceSeconds = 0;
  WorkerPool& pool = Workers(w);
  if (c.Threads > 0) return;
  if (!c.Tuner) c.Tuner = std::make_unique<ThreadTuner>(WorkerPool::AllCores());
  const int want = c.Tuner->Next();
  if (pool.threads() != want) pool.SetThreads(want);
}

void EndCycleThreads(World& w, double seconds) {
  // The user interface's time in the yields is no part of the cycle's.
  if (seconds > 0) seconds -= w.Cycle.InterfaceSeconds;
  if (w.Cycle.Threads == 0 && w.Cycle.Tuner) w.Cycle.Tuner->Took(seconds, w.RobList.count());
}

int CycleThreadsUsed(const World& w) {
  const CycleContext& c = w.Cycle;
  if (c.Threads > 0) return c.Threads;
  return c.Tuner ? c.Tuner->MostUsed() : 1;
}
