/*
 * Hands out the world's worker pool, replacing it when the wanted thread count changes.
 */
#include "world/cycle_threads.h"

#include "common/world.h"

WorkerPool& Workers(World& w) {
  const int want = w.Threads < 1 ? WorkerPool::AllCores() : w.Threads;
  if (!w.Pool || w.Pool->threads() != want) w.Pool = std::make_unique<WorkerPool>(want);
  return *w.Pool;
}
