#include "storage/pending_work.h"

#include <algorithm>
#include <utility>

void QueuePendingWork(PendingWork& q, const std::string& key, std::function<void(World&)> run) {
  if (!run) return;
  const bool waiting = std::any_of(q.begin(), q.end(), [&](const PendingJob& j) { return j.key == key; });
  if (waiting) return;
  q.push_back({key, std::move(run)});
}

void RunPendingWork(PendingWork& q, World& w) {
  if (q.empty()) return;
  // Taken out first: a job may show a dialog whose event loop queues more work or
  // even runs another pass, and that must not see these jobs again.
  PendingWork jobs;
  jobs.swap(q);
  for (PendingJob& j : jobs) j.run(w);
}
