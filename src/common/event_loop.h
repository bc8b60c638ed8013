// The user interface's event loop as the core meets it: the yields of a long
// operation (between two robots of the update, after a mutation round, while a
// transfer waits) and the two timers that run in it, the one-second tick and the
// autosave timer.
#pragma once

class EventLoop {
 public:
  virtual ~EventLoop() = default;

  // Lets the user interface run between two steps of a long operation.
  virtual void YieldToUserInterface() {}
  // Whether the next YieldToUserInterface may run the user interface (and so change
  // the world); asked just before that call, and the answer holds for it. A loop
  // whose yield runs nothing answers false, which lets work of the core go on
  // across the yield.
  virtual bool YieldWillRun() { return true; }

  virtual void StartTimers() {}  // the one-second tick and the autosave timer
  virtual bool SecTickRunning() { return false; }
  virtual void StopSecTick() {}  // a pause from a user script or the league's end stops the tick
};
