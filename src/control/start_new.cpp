#include "control/start_new.h"

#include "common/numeric.h"
#include "common/settings_rec.h"
#include "control/league.h"
#include "control/session.h"
#include "control/sim_start.h"
#include "settings/type_list.h"
#include "storage/database.h"
#include "world/world_state.h"

void StartNewResetCounters(World& w) {
  w.ContestRound = 0;
  w.RestartCount = 0;
  w.host.field->SwitchVideoOn();
  w.host.field->HideVideoOffNotice();
}

void StartNew(Session& run, int32_t regionW, int32_t regionH, const std::string& leagueName) {
  World& w = run.w;
  DbClose(w, run.Rec);
  SettRec& d = run.DlgSett;
  d.SpeciesCount = static_cast<int16_t>(SpeciesListLength(d));
  // A league needs a third contestant: the second species once more.
  if (d.LeagueStart && d.SpeciesCount == 2) {
    const std::string path = d.Species[1].dnadir + "\\" + d.Species[1].dnafile;
    if (additem(d, w.MainDir, path, regionW, regionH, w.rng) >= 0) d.SpeciesCount = 3;
  }
  w.CurSett = d;
  SettRec& s = w.CurSett;

  // The league on: challengers from the species, the table read, the first
  // pairing, contest rules and the table shown.
  if (s.LeagueStart) StartNewLeague(run, leagueName);

  w.ContestOn = s.F1Rules;
  w.AutoRestart = s.RestartOnDeath;
  s.SpeciesCount = static_cast<int16_t>(SpeciesListLength(s));
  StartSimul(run);
}
