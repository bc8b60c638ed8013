#include "common/robot_table.h"

#include <algorithm>

#include "common/numeric.h"

int16_t FreeRobSlot(RobotTable& t) {
  // Slots below the hint are live: the walk from 1 would pass them all.
  int i = std::clamp<int>(t.FreeHint, 1, kMaxRobs);
  while (i <= kMaxRobs - 1) {
    if (t.rob[i].inuse == 0 || i > t.TopSlot) break;
    ++i;
  }
  // The walk ends at 5000 without testing it; a live 5000 means the table is full.
  if (t.rob[i].inuse != 0) {
    t.FreeHint = static_cast<int16_t>(i);
    return 0;
  }
  t.FreeHint = static_cast<int16_t>(i);
  if (i > t.TopSlot) t.TopSlot = static_cast<int16_t>(i);
  if (t.TopSlot < kMaxRobs) t.rob[t.TopSlot + 1].x = t.EndSentinelX;
  t.rob[0].x = -4000;
  // Nothing of a previous occupant may survive into the new robot.
  ClearRobot(t.rob[i]);
  t.LastSerial = num::CountUp(t.LastSerial, 1);
  t.rob[i].serial = t.LastSerial;
  return static_cast<int16_t>(i);
}

void ReleaseSlot(RobotTable& t, int n) {
  if (n >= 1 && n < t.FreeHint) t.FreeHint = static_cast<int16_t>(n);
}

int32_t GetRobX(const RobotTable& t, int n) { return t.rob[n].x; }
int32_t GetRobY(const RobotTable& t, int n) { return t.rob[n].y; }
