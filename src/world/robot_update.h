// The world's half of a cycle: command cells turned into actions, forces and
// movement, running costs, deaths and corpses, the population count, the senses,
// and at the end the births and removals the cycle asked for.
#pragma once

struct World;

// One cycle of every robot, as a flat list of phases: Prepare, ContestClock,
// TiePass, LifePass, the index rebuild, SensePass, Births, Removals, RestartIfExtinct.
// Yields to the user interface after every robot of the tie pass and the sense
// pass; when a start happens during a yield or in the contest census, the
// update's RestartWatch sees it and the update returns at once, leaving the rest of
// the cycle undone. When every animal died and the run starts simulations, the
// update ends by asking for the automatic restart instead of starting it.
void StepRobots(World& w);
// True once after an update that asked for the automatic restart: the caller then
// starts the new simulation (RunEvents::StartSimulation) before anything else
// reads the world, and the rest of its cycle belongs to the old world.
bool TakeRestartRequest(World& w);
// Robot n's memory scrambled in proportion to its waste.
void WasteScramble(World& w, int n);
// The gene cut a robot asks for: gene n of robot slot deleted and its tables
// rebuilt, the command counts with the league's tag; false when it has no gene n.
bool CutGene(World& w, int slot, int n);
