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
  MarkTableEnds(t, t.EndSentinelX);
  // Nothing of a previous occupant may survive into the new robot.
  ClearRobot(t.rob[i]);
  t.LastSerial = num::CountUp(t.LastSerial, 1);
  t.rob[i].serial = t.LastSerial;
  return static_cast<int16_t>(i);
}

void MarkTableEnds(RobotTable& t, int32_t endX) {
  // Free slots, not robots: no copy of a robot's place follows them.
  if (t.TopSlot >= 0 && t.TopSlot < kMaxRobs) t.rob[t.TopSlot + 1].x.SetUnsynced(endX);
  t.rob[0].x.SetUnsynced(-4000);
}

void ReleaseSlot(RobotTable& t, int n) {
  if (n >= 1 && n < t.FreeHint) t.FreeHint = static_cast<int16_t>(n);
}

int32_t GetRobX(const RobotTable& t, int n) { return t.rob[n].x; }
int32_t GetRobY(const RobotTable& t, int n) { return t.rob[n].y; }
