// The robot table: the records by slot, and handing out slots and robot numbers.
#pragma once
#include <cstdint>

#include "common/robot_storage.h"

struct RobotTable {
  RobotTable() : rob(kRobSlots) {}
  RobotTable(const RobotTable&) = delete;
  RobotTable& operator=(const RobotTable&) = delete;

  RobotStorage rob;  // slots 0..5000
  int16_t TopSlot = 0;
  // Every slot below it is live, so the search for a free slot starts here. Whoever
  // frees a slot lowers it (RemoveRobot, a creator that gives its slot back, a start).
  int16_t FreeHint = 1;
  int32_t LastSerial = 0;
  int32_t EndSentinelX = 0;  // x of the record after TopSlot, which ends the scans by x
};

// The slot for a new robot, cleared and stamped with the next serial number;
// 0 when every slot 1..5000 is live (creators then refuse to create a robot).
int16_t FreeRobSlot(RobotTable& t);
// The x of the records just outside the live slots: slot 0 at -4000 and the one
// after TopSlot at endX, which end the scans by x.
void MarkTableEnds(RobotTable& t, int32_t endX);
// Tells the table that slot n is free again (its inuse was just cleared).
void ReleaseSlot(RobotTable& t, int n);
int32_t GetRobX(const RobotTable& t, int n);
int32_t GetRobY(const RobotTable& t, int n);

// Whether n names a robot slot, 1..kMaxRobs (slot 0 never holds a robot). Every table
// has kRobSlots records, so a slot that passes indexes rob safely.
constexpr bool IsRobotSlot(int n) { return n >= 1 && n <= kMaxRobs; }
// Whether slot n holds a live robot.
inline bool IsLiveRobot(const RobotTable& t, int n) { return IsRobotSlot(n) && t.rob[n].inuse != 0; }
