/*
 * Pushes robots away from the incoming square by adding to their accelerations, and tests whether
 * a point lies in the circle, one square side in radius, around its centre.
 */
#include "world/portals.h"

#include <cmath>

#include "world/world_state.h"

void RepelFromInPortal(World& w) {
  if (w.IntActive == 0) return;
  const float r = w.PortSize;
  const float cx = w.InPortX + r / 2;
  const float cy = w.InPortY + r / 2;
  const float right = w.InPortX + r;
  for (int32_t nd = w.RobList.firstpos(120, w.InPortX - r / 2); nd != list::last && w.RobList.xpos(nd) + 120 <= right;
       nd = w.RobList.nextorder(nd)) {
    const int n = w.RobList.robn(nd);
    if (n < 1 || n > kMaxRobs || w.rob[n].inuse == 0) continue;
    RobotRec& b = w.rob[n];
    const float dx = cx - static_cast<float>(b.x);
    const float dy = cy - static_cast<float>(b.y);
    const float d = std::sqrt(dx * dx + dy * dy);
    if (d >= r) continue;
    // The push has size 200*d*(r-d)/(r*r): 50 at d = r/2, falling to zero at the centre and the
    // rim.
    const float k = -200.0f * (r - d) / (r * r);
    b.ax += k * dx;
    b.ay += k * dy;
  }
}

bool InDownloadZone(const World& w, float x, float y) {
  const double dx = x - (w.InPortX + w.PortSize / 2);
  const double dy = y - (w.InPortY + w.PortSize / 2);
  return std::sqrt(dx * dx + dy * dy) < w.PortSize;
}
