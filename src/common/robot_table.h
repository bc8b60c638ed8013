// Handing out robot slots and unique robot numbers.
#pragma once
#include <cstdint>

struct World;

// The slot for a new robot, cleared and stamped with the next serial number;
// 0 when every slot 1..5000 is live (creators then refuse to create a robot).
int16_t FreeRobSlot(World& w);
// Tells the table that slot n is free again (its inuse was just cleared).
void ReleaseSlot(World& w, int n);
// Gives robot n the number 1 + the largest serial of the robots in the list.
void NextSerial(World& w, int n);
int32_t GetRobX(const World& w, int n);
int32_t GetRobY(const World& w, int n);
