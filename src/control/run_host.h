// The run's events answered with the session's state: what the world tells the run
// from inside a cycle (a recording row, the contest census, the user scripts) and
// the starts it asks for. The program's host and the benchmark's build on it; a
// world with the headless events runs none of it.
#pragma once
#include "common/run_events.h"

struct Session;

class RunHost : public RunEvents {
 public:
  explicit RunHost(Session& s) : s_(s) {}
  Session& session() { return s_; }

  void RobotRemoved(int slot) override;
  void ContestCheck() override;
  bool StartsSimulations() const override { return true; }
  void StartSimulation() override;
  void MutationRoundDone(int slot) override;

 private:
  Session& s_;
};
