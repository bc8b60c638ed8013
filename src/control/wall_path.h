// The wall tool's path: the points the user clicked on the field and the walls laid
// along its segments.
#pragma once
#include <array>
#include <cstdint>

struct World;

struct WallPath {
  static constexpr int kMaxPoints = 1000;
  struct Point {
    int32_t x = 0, y = 0;
  };
  std::array<Point, kMaxPoints + 1> pathpts{};  // entries 1..1000; 0 unused
  int16_t npoints = 1;                          // the next free entry

  void Clear() { npoints = 1; }
  int Count() const { return npoints - 1; }
  // Adds a point, cut down to whole units; false (nothing added) once the path is full
  // or the point is no real number.
  bool storepoints(float x, float y);
  // Lays the walls: each segment gets round(length / 96) walls, evenly spaced from one
  // step after its start to its end. Stops when the robot table is full. Returns the
  // number of walls made.
  int MakeWalls(World& w) const;
};
