#include "world/robot_removal.h"

#include "common/robot_table.h"
#include "world/shot_effects.h"
#include "world/ties.h"
#include "world/world_state.h"

int16_t RemoveRobot(World& w, int n) {
  if (n == -1) n = w.FocusRob;
  if (n < 1 || n > kMaxRobs) return 0;  // no robot selected, or no such slot
  RobotRec& r = w.rob[n];
  if (r.inuse == 0) return static_cast<int16_t>(n);

  // The database row first, while the record is still whole.
  if (w.CurSett.RecOn != 0 && (r.isveg == 0 || w.CurSett.RecSkipVegs == 0)) w.host.events->RobotRemoved(n);

  r.inuse = 0;
  ReleaseSlot(w, n);
  // An eye scan queued for it this cycle is not for whoever takes the slot next.
  w.Cycle.EyeQueued[n] = 0;
  r.wall = 0;
  r.fixed = 0;
  r.isveg = 0;
  r.sender.clear();
  r.sons = 0;
  r.age = 0;

  w.RobList.delrobot(w.RobList.searchrob(static_cast<int16_t>(n)));

  r.mem.fill(0);
  r.dna.assign(101, DnaUnit{});  // keeps the array's capacity

  CutAllTies(w, n);
  if (w.NoDeathBurst == 0) {
    DeathPoff(w, n);
  }
  // Energy, body, shell, the dead and corpse flags and the texts stay until a
  // creator takes the slot again (FreeRobSlot then clears it).
  return static_cast<int16_t>(n);
}
