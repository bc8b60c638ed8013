#include "control/league_run.h"

#include "control/league.h"
#include "control/session.h"
#include "control/sim_loop.h"
#include "control/start_new.h"
#include "world/world_state.h"

bool StartLeagueRun(Session& run, const std::string& leagueName) {
  World& w = run.w;
  // The live settings are the working copy "Start new" applies.
  run.DlgSett = w.CurSett;
  run.DlgSett.LeagueStart = -1;
  StartNewResetCounters(w);
  // No window: a species added for a league of two starts over the whole field.
  StartNew(run, run.DlgSett.FieldW, run.DlgSett.FieldH, leagueName);
  if (w.LeagueOn) return true;
  // Nothing to play: the world that started anyway stands still.
  w.Active = false;
  return false;
}

LeagueRunResult RunLeague(Session& run, const std::string& leagueName, long maxCycles) {
  World& w = run.w;
  LeagueRunResult res;
  res.started = StartLeagueRun(run, leagueName);
  while (res.started && res.cycles < maxCycles && w.LeagueOn && w.Active) {
    SimCycle(run);
    ++res.cycles;
  }
  res.finished = run.League.Finished;
  return res;
}
