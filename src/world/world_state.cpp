#include "world/world_state.h"

World::World() {
  XIndex.fill(-1);
  // A robot queues at most one split and one mating pair a cycle, so these never
  // grow during a run.
  ReproList.reserve(3 * kRobSlots);
  KillList.reserve(kRobSlots);
}

WorkerPool& Workers(World& w) {
  const int want = w.Threads < 1 ? WorkerPool::AllCores() : w.Threads;
  if (!w.Pool || w.Pool->threads() != want) w.Pool = std::make_unique<WorkerPool>(want);
  return *w.Pool;
}
