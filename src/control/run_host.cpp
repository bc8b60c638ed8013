#include "control/run_host.h"

#include <cassert>

#include "control/contests.h"
#include "control/league.h"
#include "control/session.h"
#include "control/sim_start.h"
#include "storage/database.h"
#include "storage/user_scripts.h"
#include "world/world_state.h"

void RunHost::RobotRemoved(World& w, int slot) { DbRecordRobot(w, s_.Rec, slot); }

void RunHost::ContestCheck(World& w) { CheckContest(w); }

void RunHost::LeagueMatchDecided(World& w, const std::string& winner) {
  assert(&w == &s_.w);
  LeagueStep(s_, winner);
}

void RunHost::StartSimulation(World& w) {
  assert(&w == &s_.w);
  StartSimul(s_);
}

void RunHost::MutationRoundDone(World& w, int slot) {
  if (!s_.DNACheck) return;
  if (RunScripts(w, slot, w.MutRemovedVars, w.MutAddedVars)) RequestSnapshot(s_.Rec, s_.Pending);
}
