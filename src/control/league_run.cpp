#include "control/league_run.h"

#include <algorithm>

#include "common/world.h"
#include "control/league.h"
#include "control/sim_loop.h"
#include "control/sim_start.h"

bool StartLeagueRun(World& w, const std::string& leagueName) {
  SettRec& s = w.CurSett;
  const int16_t species = s.SpeciesCount;
  w.ContestRound = 0;
  w.RestartCount = 0;
  const bool on = StartNewLeague(w, leagueName);
  w.F1On = s.F1Rules;
  w.AutoRestart = s.RestartOnDeath;
  // The settings' species count again, as "Start new" takes it from its list; a
  // match needs the three slots of the vegetables, the challenger and the defender.
  s.SpeciesCount = std::max<int16_t>(species, 3);
  if (!on) return false;
  StartSimul(w);
  return true;
}

LeagueRunResult RunLeague(World& w, const std::string& leagueName, long maxCycles) {
  LeagueRunResult res;
  res.started = StartLeagueRun(w, leagueName);
  if (res.started) {
    while (res.cycles < maxCycles && w.LeagueOn && w.Active) {
      SimCycle(w);
      ++res.cycles;
    }
  }
  // A league whose setup was abandoned never ran; one that ended stands paused.
  res.finished = !w.LeagueOn && !w.Active;
  return res;
}
