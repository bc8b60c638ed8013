// Drives the main loop from the Qt event loop: a zero-interval timer runs passes of
// SimLoopPass back to back for a few milliseconds, then lets the event loop run. A
// pass is never entered again from a yield inside it, and never while the user is
// answering a modal question or holding a zoom button (the world waits for them, as
// it waits for any handler that runs inside a yield).
#pragma once
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>
#include <string>

struct Session;
struct World;

class PassDriver : public QObject {
  Q_OBJECT
 public:
  // Passes are run for at most this long before the event loop gets its turn.
  static constexpr int kBudgetMs = 4;
  // While paused a pass only yields, so it is run at this pace instead of spinning.
  static constexpr int kPausedIntervalMs = 10;

  explicit PassDriver(Session& s, QObject* parent = nullptr);

  // Starts running passes (the first start of a simulation); harmless when running.
  void Start();
  bool Running() const { return timer_.isActive(); }
  // No more passes (the program is ending).
  void Stop() { timer_.stop(); }
  // Inside a pass (a handler that runs now runs in the middle of a cycle).
  bool InPass() const { return inPass_; }
  // Inside a pass of the main loop (not the console's work run as a pass).
  bool InLoopPass() const { return inLoopPass_; }

  // The world waits while held (a modal question, a held zoom button); holds nest.
  void Hold() { ++holds_; }
  void Unhold() {
    if (holds_ > 0) --holds_;
  }
  bool Held() const { return holds_ > 0; }

  // Work that must see the world between two cycles: done now when no pass is under
  // way, else queued and done when the pass ends. Jobs with the same key are queued once.
  void RunBetweenPasses(const std::string& key, std::function<void(World&)> job);

  // Work that steps the world itself (the console's cycles) runs as a pass does: no
  // pass starts during it and between-pass work waits for its end. Refused (false)
  // inside a pass, but for a job queued during the pass, which runs at its end.
  bool RunAsPass(const std::function<void()>& work);

  // One go of the timer: passes until the budget is spent. Public for tests.
  void Tick();
  int64_t PassCount() const { return passes_; }

 private:
  Session& s_;
  World& w_;
  QTimer timer_;
  bool inPass_ = false;
  bool inLoopPass_ = false;
  bool inQueuedJob_ = false;  // a job queued during a pass runs now, at the pass's end
  int holds_ = 0;
  int64_t passes_ = 0;
};

// A hold for as long as the object lives.
class PassHold {
 public:
  explicit PassHold(PassDriver* d) : d_(d) {
    if (d_) d_->Hold();
  }
  ~PassHold() {
    if (d_) d_->Unhold();
  }
  PassHold(const PassHold&) = delete;
  PassHold& operator=(const PassHold&) = delete;

 private:
  PassDriver* d_;
};
