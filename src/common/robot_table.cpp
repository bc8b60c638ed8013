#include "common/robot_table.h"

#include <algorithm>

#include "common/numeric.h"
#include "common/world.h"

int16_t FreeRobSlot(World& w) {
  // Slots below the hint are live: the walk from 1 would pass them all.
  int i = std::clamp<int>(w.FreeHint, 1, kMaxRobs);
  while (i <= kMaxRobs - 1) {
    if (w.rob[i].inuse == 0 || i > w.TopSlot) break;
    ++i;
  }
  // The walk ends at 5000 without testing it; a live 5000 means the table is full.
  if (w.rob[i].inuse != 0) {
    w.FreeHint = static_cast<int16_t>(i);
    return 0;
  }
  w.FreeHint = static_cast<int16_t>(i);
  if (i > w.TopSlot) w.TopSlot = static_cast<int16_t>(i);
  if (w.TopSlot < kMaxRobs) w.rob[w.TopSlot + 1].x = w.EndSentinelX;
  w.rob[0].x = -4000;
  // Nothing of a previous occupant may survive into the new robot.
  ClearRobot(w.rob[i]);
  w.EyeStamp[i] = 0;  // eyes scanned ahead for an earlier occupant are not its
  w.EyeQueued[i] = 0;
  w.LastSerial = num::CountUp(w.LastSerial, 1);
  w.rob[i].serial = w.LastSerial;
  return static_cast<int16_t>(i);
}

void ReleaseSlot(World& w, int n) {
  if (n >= 1 && n < w.FreeHint) w.FreeHint = static_cast<int16_t>(n);
}

void NextSerial(World& w, int n) {
  int32_t top = 0;
  for (int32_t nd = w.RobList.firstrob(); nd != list::last; nd = w.RobList.nextnode(nd)) {
    const int r = w.RobList.robn(nd);
    if (w.rob[r].serial > top) top = w.rob[r].serial;
  }
  w.rob[n].serial = num::CountUp(top, 1);
}

int32_t GetRobX(const World& w, int n) { return w.rob[n].x; }
int32_t GetRobY(const World& w, int n) { return w.rob[n].y; }
