#include "control/autosave_timer.h"

#include "control/lineage.h"
#include "storage/autosave.h"
#include "world/world_state.h"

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

}  // namespace

bool AutoSaveBestOrganism(World& w, const std::string& path) {
  const int best = fittest(w);
  if (best == 0) return false;  // no animal alive: no file
  return AutoSaveOrganism(w, path, best);
}

void AutoSaveTick(World& w, AutoSaveCounters& c, PendingWork& pending) {
  const SettRec& s = w.CurSett;
  // The numbers move on now, whether or not the save then succeeds; the names are
  // those of this tick.
  if (Due(c.SimMinutes, s.AutoSimEvery)) {
    c.SimFileNumber = NextNumber(c.SimFileNumber);
    const std::string path = AutoSavePath(w, s.AutoSimName, c.SimFileNumber, ".sim");
    QueuePendingWork(pending, "autosave " + path, [path](World& world) { AutoSaveSimulation(world, path); });
  }
  if (Due(c.RobMinutes, s.AutoRobEvery)) {
    c.RobFileNumber = NextNumber(c.RobFileNumber);
    const std::string path = AutoSavePath(w, s.AutoRobName, c.RobFileNumber, ".zmf");
    QueuePendingWork(pending, "autosave " + path, [path](World& world) { AutoSaveBestOrganism(world, path); });
  }
}
