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
  const int want = c.Threads < 1 ? WorkerPool::AllCores() : c.Threads;
  if (!c.Pool || c.Pool->threads() != want) c.Pool = std::make_unique<WorkerPool>(want);
  return *c.Pool;
}
