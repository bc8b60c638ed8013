// The main loop: one pass is a function, called by the program from a zero-interval
// timer and by the benchmark in a plain loop, so a restart never nests a loop.
#pragma once

struct Session;

// One pass: while the world is active, one cycle in the order below, then a yield.
//   CycleCount, RunAllDna, StepShots, StepRobots, RegrowVegs (below VegMin),
//   redraw, LightFeedVegs, the details window, graphs (every 200 cycles), the
//   upload portal, the lonely-vegetable cull (every 200 cycles).
// A start during the pass (from the robot update or a yield) ends the pass early.
void SimLoopPass(Session& run);
// The cycle part of a pass, without the yield; false when a start cut it short.
bool SimCycle(Session& run);
// The one-second tick.
void SecTimerTick(Session& run);
