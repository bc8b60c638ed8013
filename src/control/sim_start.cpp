#include "control/sim_start.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

#include "common/mem_cells.h"
#include "common/numeric.h"
#include "common/rng.h"
#include "common/stored_paths.h"
#include "common/worker_pool.h"
#include "world/world_state.h"
#include "control/contests.h"
#include "control/session.h"
#include "control/sysvar_choice.h"
#include "world/robot_from_file.h"
#include "dna/sysvar_table.h"
#include "settings/settings_defaults.h"
#include "storage/database.h"
#include "storage/sim_file.h"
#include "world/env_grid.h"

namespace {

// Portals for a field of the current size: outgoing at the top left, incoming at
// the bottom right.
void PlacePortals(World& w) {
  w.PortSize = 480;
  w.OutPortX = 0;
  w.OutPortY = 0;
  w.InPortX = static_cast<float>(w.CurSett.FieldW - 480);
  w.InPortY = static_cast<float>(w.CurSett.FieldH - 480);
}

void ShowField(World& w) { w.host.field->SetFieldScale(w.CurSett.FieldW, w.CurSett.FieldH); }

// Cells that mean "no value set" when they hold 32000.
void ClearAngleRequests(RobotRec& r) {
  r.mem[cell::setaim] = 32000;
  r.mem[cell::fixang] = 32000;
  for (int c = cell::tieang1; c <= cell::tieang4; ++c) r.mem[c] = 32000;
}

}  // namespace

void ReseedForStart(World& w) {
  uint64_t seed;
  if (w.CurSett.SeedOn) {
    seed = static_cast<uint32_t>(w.CurSett.SeedValue);
  } else {
    // Time of day with sub-second resolution, so two quick starts differ.
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    seed = static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(now).count() %
                                 (86400LL * 1000000LL)) ^
           0x5DEECE66DULL;
  }
  w.rng = Rng();
  w.rng.Seed(seed);
}

void FieldWindowLoad(World& w, int32_t fieldW, int32_t fieldH) {
  // later: window texts, the console relay and the script choice lists.
  ReadSysvarFileAsking(w);
  w.CurSett.FieldW = fieldW;
  w.CurSett.FieldH = fieldH;
  w.Active = true;
  w.Daytime = true;
  w.MemTop = kMemTop;
  w.EndSentinelX = 2 * fieldW;
  w.ObjCount = 0;
  w.FocusRob = 0;
  w.TopShot = 0;
  w.LastSerial = 0;
  w.ContestOn = 0;
  SetSettingsStartValues(w.CurSett, fieldW, fieldH);
  w.PortSize = 480;
  w.OutPortX = 0;
  w.OutPortY = fieldH / 2.0f - 240;
  w.InPortX = fieldW - 480.0f;
  w.InPortY = w.OutPortY;
}

void FieldWindowLoad(Session& s, int32_t fieldW, int32_t fieldH) {
  FieldWindowLoad(s.w, fieldW, fieldH);
  s.w.host.field->SetBackground(s.BackPic);
  s.Exchange.UlWait = 10000;
  s.Exchange.UlBlockedSince = 1;
}

void StartSimul(World& w) {
  SettRec& s = w.CurSett;
  w.Starts.Count();  // whatever pass or update was under way belongs to the old world
  ReseedForStart(w);
  w.JustStarted = -1;
  w.RobList.deleteall();
  ReadSysvarFileAsking(w);
  w.host.field->ShowFieldWindow();
  ShowField(w);
  s.MutFactor = 1;
  s.CycleCount = -1;
  s.BirthsTotal = 0;
  w.Active = true;
  w.MemTop = kMemTop;
  w.EndSentinelX = 2 * s.FieldW;
  w.FocusRob = 0;
  w.TieSpringK = 0.01f;
  w.TopSlot = 1;
  w.FreeHint = 1;
  w.TopShot = 0;
  w.LastSerial = 0;
  // Tens of megabytes of records to clear: each slot on its own, so on all cores.
  Workers(w).ParallelFor(static_cast<int>(w.rob.size()), [&w](int begin, int end) {
    for (int i = begin; i < end; ++i) ClearRobot(w.rob[i]);
  });
  w.Shots.clear();
  w.Shots.shrink_to_fit();
  w.Index.Clear();
  w.DnaCache.clear();  // each species' file is read again, once, for the new world
  PlaceSpecies(w);
  w.Index.Rebuild(w.RobList);
  w.host.loop->StartTimers();
  s.SecondsRun = 0;
  w.host.field->DrawAllRobs();
  w.host.field->EnableSimMenus();
  PlacePortals(w);
  s.TieDrawMode = -1;
  if (w.ContestOn) w.ContestTimer = 0;
  InitGrid(w);
  DrawGrid(w, gridlayer::Waste);
  if (w.LeagueOn) {
    if (LeagueView* v = w.host.windows->LeagueDisplay()) v->Show();
  }
  w.RepopCount = 0;
  // A start without a single robot would be restarted every cycle as extinct:
  // the run pauses instead and says why.
  w.NothingPlaced = w.RobList.count() == 0;
  if (w.NothingPlaced) {
    // No pass will count the empty world, so its counts would still be the old world's.
    w.AnimalCount = w.CorpseCount = w.ObjCount = w.VegCount = 0;
    w.Active = false;
    w.host.loop->StopSecTick();
    w.host.dialogs->ShowMessage(kNothingPlacedMessage, "New simulation", MsgIcon::Warning);
  }
}

void StartSimul(Session& s) {
  s.w.host.field->SetBackground(s.BackPic);
  s.Contest.Decided = 0;
  StartSimul(s.w);
  if (s.w.ContestOn) InitContest(s);  // the roster of the new round
  DbStartRecording(s.w, s.Rec);
  s.Exchange.NetFailures = 0;
}

void PlaceSpecies(World& w) {
  SettRec& s = w.CurSett;
  const int count = std::min<int>(s.SpeciesCount, kSpeciesSlots);
  std::vector<int16_t> placed;
  std::vector<int32_t> placedX;
  for (int k = 0; k < count; ++k) {
    const SpeciesRec& sp = s.Species[k];
    if (sp.dnafile.empty()) break;  // the species list ends at the first empty slot
    std::string dir = sp.dnadir;
    std::string path = MakeAbsPath(w.MainDir, dir) + "\\" + sp.dnafile;
    for (int q = 0; q < sp.Quantity; ++q) {
      const int n = RobotFromSpeciesFile(w, path);
      if (n == 0) continue;
      RobotRec& r = w.rob[n];
      // A league match tells its sides apart by the file each came from, whatever
      // name a DNA's header gives (a saved robot's header names the robot saved).
      if (w.LeagueOn) r.specfile = sp.dnafile;
      r.isveg = sp.IsVeg;
      r.fixed = sp.Blocked;
      if (r.fixed) r.mem[cell::fixpos] = 1;
      // On the field whatever the region says, so no position is near the 32-bit limit.
      const int32_t x = std::clamp(Random(w.rng, sp.RegLeft, sp.RegRight), 0, s.FieldW);
      w.Index.Move(n, x, std::clamp(Random(w.rng, sp.RegTop, sp.RegBottom), 0, s.FieldH));
      r.nrg = sp.StartNrg;
      r.body = 1000;
      r.radius = r.body / 800;
      ClearAngleRequests(r);
      r.dead = 0;
      if (r.shape == 0) r.shape = static_cast<int16_t>(num::FloorLong(w.rng.Next() * 3.0) + 3);
      for (int i = 0; i < kMutRates; ++i) r.mutrates[i] = sp.Rates[i];
      r.MutEnabled = sp.MutEnabled;
      for (int i = 1; i < kSkinSlots; ++i) r.Skin[i] = sp.Skin[i];
      r.robcol = sp.SpecColor;
      // Nothing reads the list until every species is placed: they join it together.
      placed.push_back(static_cast<int16_t>(n));
      placedX.push_back(r.x);
    }
  }
  w.RobList.addrobots(placed.data(), placedX.data(), static_cast<int>(placed.size()));
}

void startloaded(World& w) {
  SettRec& s = w.CurSett;
  w.Starts.Count();
  ReseedForStart(w);
  ShowField(w);
  w.Active = true;
  w.MemTop = kMemTop;
  w.EndSentinelX = 2 * s.FieldW;
  w.FocusRob = 0;
  s.MutFactor = 1;
  w.TieSpringK = 0.01f;
  w.Index.Clear();
  w.DnaCache.clear();
  w.Index.Rebuild(w.RobList);
  w.host.loop->StartTimers();
  w.host.field->DrawAllRobs();
  w.host.field->EnableSimMenus();
  w.host.field->ShowFieldWindow();
  PlacePortals(w);
  w.JustLoaded = -1;
  w.NothingPlaced = false;
  w.RepopCount = 0;
}

void startloaded(Session& s) {
  s.w.host.field->SetBackground(s.BackPic);
  startloaded(s.w);
  s.Exchange.UlWait = 10000;
  s.Exchange.UlBlockedSince = 1;
}

bool LoadSimulation(Session& s, const std::string& path, std::string* error) {
  if (!ReadSimFile(s.w, path, error)) return false;
  startloaded(s);
  return true;
}
