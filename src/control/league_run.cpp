#include "control/league_run.h"

#include "common/world.h"
#include "control/league.h"
#include "control/sim_loop.h"
#include "control/start_new.h"

bool StartLeagueRun(World& w, const std::string& leagueName) {
  // The live settings are the working copy "Start new" applies.
  w.DlgSett = w.CurSett;
  w.DlgSett.LeagueStart = -1;
  StartNewResetCounters(w);
  // No window: a species added for a league of two starts over the whole field.
  StartNew(w, w.DlgSett.FieldW, w.DlgSett.FieldH, leagueName);
  if (w.LeagueOn) return true;
  // Nothing to play: the world that started anyway stands still.
  w.Active = false;
  return false;
}

LeagueRunResult RunLeague(World& w, const std::string& leagueName, long maxCycles) {
  LeagueRunResult res;
  res.started = StartLeagueRun(w, leagueName);
  while (res.started && res.cycles < maxCycles && w.LeagueOn && w.Active) {
    SimCycle(w);
    ++res.cycles;
  }
  res.finished = LeagueOf(w).Finished;
  return res;
}
