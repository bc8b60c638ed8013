#include "storage/autosave.h"

#include <cstdint>

#include "common/stored_paths.h"
#include "common/world.h"
#include "control/lineage.h"
#include "control/pending_work.h"
#include "storage/organism_file.h"
#include "storage/sim_file.h"

namespace {

// Whether the minute count has reached the period. A period lowered below the
// minutes already counted saves at once instead of waiting for the 16-bit count
// to come round.
bool Due(int16_t& minutes, int16_t every) {
  if (every <= 0) return false;  // off: the count stays where it is
  if (minutes < INT16_MAX) ++minutes;
  if (minutes < every) return false;
  minutes = 0;
  return true;
}

// The next file number; after 32767 the numbers start again at 1, so the oldest
// files are replaced in turn instead of the count going negative.
int16_t NextNumber(int16_t n) { return n >= INT16_MAX || n < 0 ? 1 : static_cast<int16_t>(n + 1); }

// The base names come from the settings, which may come from a file of anyone's
// making: a name that leads out of the program folder is refused.
bool PathAllowed(World& w, const std::string& path) {
  if (IsUnderMainDir(w, path)) return true;
  w.host->AddLog("Autosave refused: " + path + " is outside the program folder");
  return false;
}

void Failed(World& w, const std::string& path, const std::string& why) {
  // Logged, not shown in a box: an unattended run must go on saving next time.
  w.host->AddLog("Autosave failed: " + path + (why.empty() ? "" : " (" + why + ")"));
}

}  // namespace

std::string AutoSavePath(const World& w, const std::string& name, int number, const char* extension) {
  return NativePath(w, w.MainDir) + "/autosave/" + name + std::to_string(number) + extension;
}

bool AutoSaveSimulation(World& w, const std::string& path) {
  if (!PathAllowed(w, path)) return false;
  std::string err;
  if (WriteSimFile(w, path, &err)) return true;
  Failed(w, path, err);
  return false;
}

bool AutoSaveBestOrganism(World& w, const std::string& path) {
  const int best = fittest(w);
  if (best == 0) return false;  // no animal alive: no file
  if (!PathAllowed(w, path)) return false;
  std::string err;
  if (WriteOrganismFile(w, path, best, &err)) return true;
  Failed(w, path, err);
  return false;
}

void AutoSaveTick(World& w) {
  const SettRec& s = w.CurSett;
  auto& c = w.AutoSave;
  // The numbers move on now, whether or not the save then succeeds; the names are
  // those of this tick.
  if (Due(c.SimMinutes, s.AutoSimEvery)) {
    c.SimFileNumber = NextNumber(c.SimFileNumber);
    const std::string path = AutoSavePath(w, s.AutoSimName, c.SimFileNumber, ".sim");
    QueuePendingWork(w, "autosave " + path, [path](World& world) { AutoSaveSimulation(world, path); });
  }
  if (Due(c.RobMinutes, s.AutoRobEvery)) {
    c.RobFileNumber = NextNumber(c.RobFileNumber);
    const std::string path = AutoSavePath(w, s.AutoRobName, c.RobFileNumber, ".zmf");
    QueuePendingWork(w, "autosave " + path, [path](World& world) { AutoSaveBestOrganism(world, path); });
  }
}
