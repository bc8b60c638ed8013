/*
 * Culls robots one at a time, each removed before the next is picked, until the excess is gone or
 * a pick returns slot 0 because no slot is in use.
 */
#include "control/population_cap.h"

#include <algorithm>

#include "common/rng.h"
#include "world/robot_removal.h"
#include "world/world_state.h"

namespace {

int LastSlot(const World& w) { return std::clamp<int>(w.TopSlot, 0, kMaxRobs); }

bool AnyInUse(const World& w) {
  for (int i = 1; i <= LastSlot(w); ++i)
    if (w.rob[i].inuse != 0) return true;
  return false;
}

}  // namespace

int16_t PickRandomRob(World& w) {
  // Without a live slot the draw would never end.
  if (!AnyInUse(w)) return 0;
  for (;;) {
    const int32_t i = Random(w.rng, 1, LastSlot(w));
    if (i >= 1 && i <= LastSlot(w) && w.rob[i].inuse != 0) return static_cast<int16_t>(i);
  }
}

int16_t PickOldestRob(const World& w) {
  int16_t oldest = 0;
  for (int i = 1; i <= LastSlot(w); ++i) {
    const RobotRec& r = w.rob[i];
    if (r.inuse == 0) continue;
    // Slot 0 means no candidate yet, so the first live slot is taken whatever its age.
    if (oldest == 0 || r.age > w.rob[oldest].age) oldest = static_cast<int16_t>(i);
  }
  return oldest;
}

void popcontrol(World& w) {
  const int16_t method = w.CurSett.CullMethod;
  if (method != 1 && method != 2) return;
  // The number of removals is fixed on entry: ObjCount 105 with VegPopCap 100 gives five, for a
  // from 105 down to 101.
  for (int a = w.ObjCount; a > w.CurSett.VegPopCap; --a) {
    const int16_t victim = method == 1 ? PickRandomRob(w) : PickOldestRob(w);
    if (victim == 0) return;  // nobody left to remove
    RemoveRobot(w, victim);
  }
}
