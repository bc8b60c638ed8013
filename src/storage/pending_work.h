// File work that a handler asks for in the middle of a cycle (a snapshot from a
// user script or the toolbar, an autosave from its timer) waits in the run's queue
// and is done by the pass driver after the pass, so a file never holds a world
// with half its robots updated.
#pragma once
#include <functional>
#include <string>
#include <vector>

struct World;

struct PendingJob {
  std::string key;  // a job is not queued twice under one key
  std::function<void(World&)> run;
};
using PendingWork = std::vector<PendingJob>;

// Queues a job; nothing when a job with the same key is already waiting (two
// requests for one snapshot before the pass ends give one snapshot).
void QueuePendingWork(PendingWork& q, const std::string& key, std::function<void(World&)> run);
// Runs the jobs waiting now, in the order they were queued. A job queued while
// these run (by a handler during a file dialog, say) waits for the next pass.
void RunPendingWork(PendingWork& q, World& w);
