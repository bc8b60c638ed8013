/*
 * Makes a world ready to start from a settings file. PrepareWorld loads the field window's values,
 * reads the file into a separate record, copies that to CurSett and has ScaleSettingsToRobots
 * resize it there. The seed goes in after the scaling, and the caller must still start the
 * simulation.
 */
#include "control/standard_world.h"

#include <algorithm>
#include <cmath>

#include "common/numeric.h"
#include "world/world_state.h"
#include "control/sim_start.h"
#include "control/settings_choice.h"
#include "settings/settings_file.h"

namespace {
int16_t ScaledCount(double v) { return static_cast<int16_t>(std::clamp<int64_t>(num::ToLong(v), 0, kMaxRobs)); }
}  // namespace

void ScaleSettingsToRobots(SettRec& s, int n) {
  long total = 0;
  const int count = std::clamp<int>(s.SpeciesCount, 0, kSpeciesSlots);
  for (int k = 0; k < count; ++k) total += s.Species[k].Quantity;
  if (total <= 0 || n <= 0) return;
  // The world must fit the robot table: a start larger than the table would fill
  // it with the first species and leave no room for the others or for births.
  double f = static_cast<double>(std::min(n, kMaxRobs)) / total;
  // Rounding each species on its own can push the sum past kMaxRobs, so the factor shrinks until
  // the rounded total fits, for at most eight rounds.
  for (int round = 0; round < 8; ++round) {
    long scaled = 0;
    for (int k = 0; k < count; ++k) scaled += ScaledCount(s.Species[k].Quantity * f);
    if (scaled <= kMaxRobs) break;
    f *= static_cast<double>(kMaxRobs) / scaled * 0.999;
  }
  // Area grows with the square of a side: 50 robots scaled to 200 give f = 4 and side = 2, so a
  // field 16000 wide becomes 32000 before the range check.
  const double side = std::sqrt(f);
  for (int k = 0; k < count; ++k) {
    SpeciesRec& sp = s.Species[k];
    sp.Quantity = ScaledCount(sp.Quantity * f);
    sp.RegLeft = num::ToLong(sp.RegLeft * side);
    sp.RegRight = num::ToLong(sp.RegRight * side);
    sp.RegTop = num::ToLong(sp.RegTop * side);
    sp.RegBottom = num::ToLong(sp.RegBottom * side);
  }
  s.FieldW = num::ToLong(s.FieldW * side);
  s.FieldH = num::ToLong(s.FieldH * side);
  s.VegMin = ScaledCount(s.VegMin * f);
  s.VegPopCap = ScaledCount(s.VegPopCap * f);
  s.RegrowCount = ScaledCount(s.RegrowCount * f);
  HoldSettingsInRange(s);
}

bool PrepareWorld(World& w, const std::string& settingsPath, int robots, int32_t seed, std::string* error) {
  FieldWindowLoad(w, 16000, 12000);
  std::string path = settingsPath;
  std::string why;
  SettRec read;
  if (!ReadSettAsking(w, read, path, {}, &why)) {
    if (error) *error = why.empty() ? "the file cannot be read" : why;
    return false;
  }
  w.CurSett = read;
  ScaleSettingsToRobots(w.CurSett, robots);
  w.CurSett.SeedOn = -1;
  w.CurSett.SeedValue = seed;
  w.AutoRestart = w.CurSett.RestartOnDeath;
  return true;
}
