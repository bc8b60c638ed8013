#include "windows/pass_driver.h"

#include <utility>

#include "world/world_state.h"
#include "storage/pending_work.h"
#include "control/session.h"
#include "control/sim_loop.h"
#include "storage/organism_exchange.h"

PassDriver::PassDriver(Session& s, QObject* parent) : QObject(parent), s_(s), w_(s.w) {
  timer_.setInterval(0);
  connect(&timer_, &QTimer::timeout, this, &PassDriver::Tick);
}

void PassDriver::Start() {
  if (!timer_.isActive()) timer_.start();
}

void PassDriver::RunBetweenPasses(const std::string& key, std::function<void(World&)> job) {
  if (!job) return;
  if (inPass_) {
    // A queued job runs once the pass's cycle is over, between two cycles.
    QueuePendingWork(s_.Pending, key, [this, job = std::move(job)](World& w) {
      const bool was = inQueuedJob_;
      inQueuedJob_ = true;
      job(w);
      inQueuedJob_ = was;
    });
    return;
  }
  job(w_);
  RunPendingWork(s_.Pending, w_);  // what the job itself asked to have done between passes
}

bool PassDriver::RunAsPass(const std::function<void()>& work) {
  // A job queued during a pass runs at the pass's end, between two cycles: it may step.
  if (inPass_ && !inQueuedJob_) return false;
  const bool was = inPass_;
  inPass_ = true;
  const bool wasJob = inQueuedJob_;
  inQueuedJob_ = false;  // what the work's yields queue waits for its end
  work();
  inQueuedJob_ = wasJob;
  inPass_ = was;
  if (was) return true;  // the pass's own end runs what waits
  RunPendingWork(s_.Pending, w_);
  return true;
}

void PassDriver::Tick() {
  // A transfer that waits for the server holds the world where it is.
  if (inPass_ || holds_ > 0 || s_.Exchange.busy) return;
  QElapsedTimer clock;
  clock.start();
  do {
    inPass_ = inLoopPass_ = true;
    SimLoopPass(s_);
    inPass_ = inLoopPass_ = false;
    ++passes_;
    // A pause, a hold or a stop that came in during the pass ends the run of passes.
  } while (w_.Active && holds_ == 0 && timer_.isActive() && clock.elapsed() < kBudgetMs);
  const int interval = w_.Active ? 0 : kPausedIntervalMs;
  if (timer_.interval() != interval) timer_.setInterval(interval);
}
