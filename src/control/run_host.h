// The host's half that belongs to the run: what the world asks of the run from
// inside a cycle (a recording row, the contest census, a restart, the user scripts)
// answered with the session's state. The program's host and the benchmark's build
// on it; a world with the bare host runs none of it.
#pragma once
#include "common/host.h"

struct Session;

class RunHost : public Host {
 public:
  explicit RunHost(Session& s) : s_(s) {}
  Session& session() { return s_; }

  void RobotRemoved(int slot) override;
  void ContestCheck() override;
  void LeagueMatchDecided(const std::string& winner) override;
  bool StartsSimulations() const override { return true; }
  void StartSimulation() override;
  void MutationRoundDone(int slot) override;

 private:
  Session& s_;
};
