#include "control/pending_work.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "common/world.h"

void QueuePendingWork(World& w, const std::string& key, std::function<void(World&)> run) {
  if (!run) return;
  const bool waiting = std::any_of(w.PendingWork.begin(), w.PendingWork.end(),
                                   [&](const World::PendingJob& j) { return j.key == key; });
  if (waiting) return;
  w.PendingWork.push_back({key, std::move(run)});
}

void RunPendingWork(World& w) {
  if (w.PendingWork.empty()) return;
  // Taken out first: a job may show a dialog whose event loop queues more work or
  // even runs another pass, and that must not see these jobs again.
  std::vector<World::PendingJob> jobs;
  jobs.swap(w.PendingWork);
  for (World::PendingJob& j : jobs) j.run(w);
}
