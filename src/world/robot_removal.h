// Giving a robot's slot back.
#pragma once
#include <cstdint>

struct World;

// Removes robot n now (-1: the selected robot FocusRob) and returns the slot it
// resolved to. A slot that is not live is left alone: removing it again would
// write a second database row and fire a second death burst.
int16_t RemoveRobot(World& w, int n);
