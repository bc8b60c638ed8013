#include "common/world.h"

World::World() : rob(kRobSlots) {
  XIndex.fill(-1);
  // A robot queues at most one split and one mating pair a cycle, so these never
  // grow during a run.
  ReproList.reserve(3 * kRobSlots);
  KillList.reserve(kRobSlots);
}
