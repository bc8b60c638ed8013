/*
 * Forwards the world's events to session-level code, so a start asked for by the world also renews
 * the contest roster and the recording.
 */
#include "control/run_host.h"

#include "control/contests.h"
#include "control/session.h"
#include "control/sim_start.h"
#include "storage/database.h"
#include "storage/user_scripts.h"
#include "world/world_state.h"

void RunHost::RobotRemoved(int slot) { DbRecordRobot(s_.w, s_.Rec, slot); }

void RunHost::ContestCheck() { CheckContest(s_); }

void RunHost::StartSimulation() { StartSimul(s_); }

void RunHost::MutationRoundDone(int slot) {
  if (!s_.DNACheck) return;
  World& w = s_.w;
  // The snapshot is only queued in Pending here, not written in mid-cycle.
  if (RunScripts(w, slot, w.MutRemovedVars, w.MutAddedVars)) RequestSnapshot(s_.Rec, s_.Pending);
}
