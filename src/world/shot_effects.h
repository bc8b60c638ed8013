// What a shot does to the robot it hits, waste dumped as a shot, and the burst of
// particles when a robot is removed.
#pragma once

struct World;

// Robot n dumps excess waste as a shot.
void DumpWaste(World& w, int n);
// The death burst of robot n.
void DeathPoff(World& w, int n);
