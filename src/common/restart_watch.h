// How work that waits learns that the world was restarted under it. A start (a
// new simulation, a loaded one, a contest's next round, the automatic restart)
// rebuilds the world in place while something may still be under way: a cycle
// that yielded between two robots, a transfer that waited for the server, a window
// that keeps a robot. The world counts its starts; a watch taken before the wait
// tells afterwards whether a start came in between, and the work gives up on the
// old world instead of going on in the new one.
#pragma once
#include <cstdint>

class WorldStarts {
 public:
  // Every start calls it before it builds the new world.
  void Count() { ++RunNumber; }

 private:
  friend class RestartWatch;
  uint64_t RunNumber = 0;
};

class RestartWatch {
 public:
  // A watch of no world: as if its world had been restarted.
  RestartWatch() = default;
  explicit RestartWatch(const WorldStarts& starts) : starts_(&starts), seen_(starts.RunNumber) {}

  // True when the world was restarted since the watch was taken.
  bool Restarted() const { return starts_ == nullptr || starts_->RunNumber != seen_; }

 private:
  const WorldStarts* starts_ = nullptr;
  uint64_t seen_ = 0;
};
