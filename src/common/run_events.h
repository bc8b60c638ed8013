// What the world tells the run from inside a cycle, while it happens: each of these
// needs the world as it is at that moment (the removed robot's record still whole,
// the census at its place in the update, the newborn the scripts look at). The run
// of the program answers with its session (RunHost); a world alone answers none.
// The automatic restart waits instead: the update leaves it for its caller
// (TakeRestartRequest), which asks the run for the start.
#pragma once

class RunEvents {
 public:
  virtual ~RunEvents() = default;

  // A robot is leaving the world, its record still whole (the recording file's row).
  virtual void RobotRemoved(int /*slot*/) {}
  // The contest census, due inside the robot update.
  virtual void ContestCheck() {}
  // A robot's mutation round ended (the user scripts, which may kill it, pause the
  // run or ask for a snapshot); the round's word lists are in the world
  // (MutRemovedVars, MutAddedVars).
  virtual void MutationRoundDone(int /*slot*/) {}
  // Whether this run starts simulations: the automatic restart once every animal
  // died, and each further round of a contest. When it does not, the world stays as
  // it is.
  virtual bool StartsSimulations() const { return false; }
  virtual void StartSimulation() {}
};
