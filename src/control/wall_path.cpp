/*
 * Collects clicked points in storepoints and turns each pair of neighbours into a row of walls in
 * MakeWalls, which leaves the path itself unchanged.
 */
#include "control/wall_path.h"

#include <cmath>

#include "common/numeric.h"
#include "control/field_mouse.h"
#include "world/world_state.h"

bool WallPath::storepoints(float x, float y) {
  if (npoints > kMaxPoints || !std::isfinite(x) || !std::isfinite(y)) return false;
  pathpts[static_cast<size_t>(npoints)] = {num::FloorLong(x), num::FloorLong(y)};
  ++npoints;
  return true;
}

int WallPath::MakeWalls(World& w) const {
  if (npoints < 2) return 0;
  int made = 0;
  const double spacing = kRobotBox * 0.8;
  // npoints is the next free entry, so three points make it 4 and i takes the values 1 and 2, one
  // for each segment.
  for (int i = 1; i <= npoints - 2; ++i) {
    const Point& a = pathpts[static_cast<size_t>(i)];
    const Point& b = pathpts[static_cast<size_t>(i + 1)];
    const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
    const double d = std::sqrt(dx * dx + dy * dy);
    // With a spacing of 96, a segment 480 long gets k = 5 walls 96 apart, the last one on b; a
    // segment that rounds to 0 gets none.
    const int64_t k = spacing > 0 ? num::RoundClamp(d / spacing, 0, kMaxRobs) : 0;
    if (k <= 0) continue;
    const float sx = static_cast<float>(dx / static_cast<double>(k));
    const float sy = static_cast<float>(dy / static_cast<double>(k));
    for (int64_t j = 1; j <= k; ++j) {
      const int32_t x = num::ToLong(a.x + static_cast<double>(j) * sx);
      const int32_t y = num::ToLong(a.y + static_cast<double>(j) * sy);
      if (CreaMuro(w, x, y) == 0) return made;  // the robot table is full
      ++made;
    }
  }
  return made;
}
